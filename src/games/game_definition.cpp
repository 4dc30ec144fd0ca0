#include "games/game_definition.hpp"

#include "games/crazyeights/props.hpp"
#include "games/maumau/props.hpp"
#include "games/remi/props.hpp"
#include "games/sevens/props.hpp"
#include "games/tablanet/props.hpp"

namespace Games {

const std::vector<GameDefinition>& GameDefinition::All() {
    using Core::GameName;
    using Key = Localization::Translate::Translation;
    static const std::vector<GameDefinition> games = {
        {GameName::Sdm, "sdm", "Sevens", "SdmTable", Key::SedmiceHelp, &Sevens::Props::Get},
        {GameName::Tbl, "tbl", "Tablanet", "TblTable", Key::TblHelp, &Tablanet::Props::Get},
        {GameName::Mau, "mau", "Mau Mau", "MauTable", Key::MauHelp, &Maumau::Props::Get},
        {GameName::Cre, "cre", "Crazy Eights", "CreTable", Key::CreHelp, &CrazyEights::Props::Get},
        {GameName::Rem, "rem", "Remi", "RemTable", Key::RemHelp, &Remi::Props::Get},
    };
    return games;
}

const GameDefinition* GameDefinition::Find(Core::GameName name) {
    for (const GameDefinition& game : All())
        if (game.name == name)
            return &game;
    return nullptr;
}

const GameDefinition* GameDefinition::Find(std::string_view code) {
    for (const GameDefinition& game : All())
        if (game.code == code)
            return &game;
    return nullptr;
}

}  // namespace Games
