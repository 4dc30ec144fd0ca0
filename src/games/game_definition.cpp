/*
 * Keeps the single list of games and finds an entry by its enum value or by its short code, with
 * small text helpers around it. Both searches walk the list in order and return a pointer to the
 * first match or null. The pointers lead into the list itself, so callers neither own nor free
 * them.
 */
#include "games/game_definition.hpp"

#include <cctype>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "games/crazyeights/definition.hpp"
#include "games/maumau/definition.hpp"
#include "games/remi/definition.hpp"
#include "games/sevens/definition.hpp"
#include "games/tablanet/definition.hpp"

namespace Games {

const std::vector<GameDefinition>& GameDefinition::All() {
    // Built on the first call and kept until the program ends, so pointers handed out by Find stay
    // valid.
    static const std::vector<GameDefinition> games = {
        Sevens::Definition(),      Tablanet::Definition(), Maumau::Definition(),
        CrazyEights::Definition(), Remi::Definition(),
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

std::string GameDefinition::ObjectPrefix() const {
    std::string prefix(code);
    // An empty code has no first letter to change. The unsigned char cast matters because toupper
    // is undefined for negative values: "mau" becomes "Mau".
    if (!prefix.empty())
        prefix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
    return prefix;
}

std::string GameDefinition::Title(int game) {
    const GameDefinition* definition = Find(static_cast<Core::GameName>(game));
    return definition != nullptr ? definition->lobby.Text() : std::string();
}

std::string LobbyTile::Text() const {
    // A translation key wins; the fixed text is used only when the key is absent.
    return key ? Localization::Translate::Get(*key) : std::string(text);
}

void NoTableParts(const TableParts&) {}

int GameMirror::SeatOf(const Core::Player* player) {
    return player != nullptr ? player->Seat : -1;
}

Net::Value::Strings GameMirror::NamesOf(const Cards::CardStack* pile) {
    Net::Value::Strings names;
    // No pile gives the same empty list as a pile without cards.
    if (pile != nullptr)
        for (const Cards::Card* card : pile->Cards)
            names.push_back(card->Owner().Name());
    return names;
}

}  // namespace Games
