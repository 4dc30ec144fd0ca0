#include "sim/sim_game_table.hpp"

#include <stdexcept>

#include "app/scene/room_scene.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "games/crazyeights/game.hpp"
#include "games/game_definition.hpp"
#include "games/maumau/game.hpp"
#include "games/remi/game.hpp"
#include "games/sevens/game.hpp"
#include "games/tablanet/game.hpp"
#include "ui/suit_dialog.hpp"

namespace Sim {

namespace {

std::vector<std::string> RemiMelds() {
    std::vector<std::string> keys;
    for (int m = 0; m < Games::Remi::Game::kMaxMelds; ++m)
        keys.push_back(Games::Remi::Game::MeldKey(m));
    return keys;
}

const Games::CrazyEights::Game& Cre(const Games::GameBase& game) {
    return static_cast<const Games::CrazyEights::Game&>(game);
}

Games::GameBase* AddCrazyEights(App::RoomScene& scene) {
    auto* game = scene.AddGame<Games::CrazyEights::Game>(Core::GameName::Cre, "CreTable");
    auto* suit = Platform::GameObject::Create("SuitImage", &game->Owner());
    suit->Transform().SetAnchoredPosition({160, 0});
    suit->Transform().SetSizeDelta({60, 60});
    suit->AddComponent<Platform::Image>()->SetRaycastTarget(false);
    suit->SetActive(false);
    game->SuitImage = suit->GetComponent<Platform::Image>();
    Platform::GameObject::Create("SuitDialog", scene.Canvas)->AddComponent<UI::SuitDialog>();
    return game;
}

const Games::Maumau::Game& Mau(const Games::GameBase& game) {
    return static_cast<const Games::Maumau::Game&>(game);
}

Games::GameBase* AddMauMau(App::RoomScene& scene) {
    auto* game = scene.AddGame<Games::Maumau::Game>(Core::GameName::Mau, "MauTable");
    auto* suit = Platform::GameObject::Create("SuitImage", &game->Owner());
    suit->Transform().SetAnchoredPosition({160, 0});
    suit->Transform().SetSizeDelta({60, 60});
    suit->AddComponent<Platform::Image>()->SetRaycastTarget(false);
    suit->SetActive(false);
    game->SuitImage = suit->GetComponent<Platform::Image>();
    Platform::GameObject::Create("SuitDialog", scene.Canvas)->AddComponent<UI::SuitDialog>();
    return game;
}

// The code and the creation properties of each entry's game, from the table of games.
std::vector<SimGameTable::Entry> Defined(std::vector<SimGameTable::Entry> entries) {
    for (SimGameTable::Entry& entry : entries) {
        const Games::GameDefinition* game = Games::GameDefinition::Find(entry.name);
        if (game == nullptr)
            throw std::logic_error("the simulator plays a game the table of games lacks");
        entry.key = std::string(game->code);
        entry.initialProps = game->initialProperties;
    }
    return entries;
}

}  // namespace

const std::vector<SimGameTable::Entry>& SimGameTable::Entries() {
    static const std::vector<Entry> entries = Defined({
        {Core::GameName::Sdm,
         [](App::RoomScene& scene) -> Games::GameBase* {
             return scene.AddGame<Games::Sevens::Game>(Core::GameName::Sdm, "SdmTable");
         },
         {"current", "first", "last"},
         {"Pile0", "Pile1"},
         32,
         [](const Games::GameBase& game) {
             const auto& sdm = static_cast<const Games::Sevens::Game&>(game);
             auto seat = [](const Core::Player* p) { return p ? p->Seat : -1; };
             auto names = [](const Cards::CardStack* pile) {
                 Net::Value::Strings list;
                 for (const Cards::Card* card : pile ? pile->Cards : std::vector<Cards::Card*>{})
                     list.push_back(card->Owner().Name());
                 return list;
             };
             Net::PropertySet fields{{"current", seat(sdm.CurrentPlayer)},
                                     {"first", seat(sdm.FirstPlayer)},
                                     {"last", seat(sdm.LastPlayer)}};
             // A team pile is in the room from its first trick on.
             const Net::PropertySet& room = Games::GameBase::RoomProperties();
             if (room.contains("Pile0"))
                 fields["Pile0"] = names(sdm.FirstPile);
             if (room.contains("Pile1"))
                 fields["Pile1"] = names(sdm.SecondPile);
             return fields;
         }},
        {Core::GameName::Tbl,
         [](App::RoomScene& scene) -> Games::GameBase* {
             return scene.AddGame<Games::Tablanet::Game>(Core::GameName::Tbl, "TblTable");
         },
         {"current", "first", "last", "tablesFirst", "tablesSecond"},
         {"Pile0", "Pile1"},
         52,
         [](const Games::GameBase& game) {
             const auto& tbl = static_cast<const Games::Tablanet::Game&>(game);
             auto seat = [](const Core::Player* p) { return p ? p->Seat : -1; };
             auto names = [](const Cards::CardStack* pile) {
                 Net::Value::Strings list;
                 for (const Cards::Card* card : pile ? pile->Cards : std::vector<Cards::Card*>{})
                     list.push_back(card->Owner().Name());
                 return list;
             };
             return Net::PropertySet{
                 {"current", seat(tbl.CurrentPlayer)}, {"first", seat(tbl.FirstPlayer)},
                 {"last", seat(tbl.LastPlayer)},       {"tablesFirst", tbl.Tables()[0]},
                 {"tablesSecond", tbl.Tables()[1]},    {"Pile0", names(tbl.FirstPile)},
                 {"Pile1", names(tbl.SecondPile)}};
         }},
        {Core::GameName::Mau,
         AddMauMau,
         {Games::Maumau::Game::PropCurrent, Games::Maumau::Game::PropTaken,
          Games::Maumau::Game::PropClockwise, Games::Maumau::Game::PropSevens,
          Games::Maumau::Game::PropChosenSuit},
         {},
         52,
         [](const Games::GameBase& game) {
             const auto& mau = Mau(game);
             return Net::PropertySet{
                 {Games::Maumau::Game::PropCurrent,
                  mau.CurrentPlayer ? mau.CurrentPlayer->Seat : -1},
                 {Games::Maumau::Game::PropTaken, mau.HasTakenCard},
                 {Games::Maumau::Game::PropClockwise, mau.IsClockwise},
                 {Games::Maumau::Game::PropSevens, mau.SevensDropped},
                 {Games::Maumau::Game::PropChosenSuit, static_cast<int>(mau.ChosenSuit)}};
         }},
        {Core::GameName::Cre,
         AddCrazyEights,
         {Games::CrazyEights::Game::PropCurrent, Games::CrazyEights::Game::PropChosenSuit},
         {},
         52,
         [](const Games::GameBase& game) {
             const auto& cre = Cre(game);
             return Net::PropertySet{
                 {Games::CrazyEights::Game::PropCurrent,
                  cre.CurrentPlayer ? cre.CurrentPlayer->Seat : -1},
                 {Games::CrazyEights::Game::PropChosenSuit, static_cast<int>(cre.ChosenSuit)}};
         },
         [](const Games::GameBase& game) { return Cre(game).EightsLaid.Digest(); }},
        {Core::GameName::Rem,
         [](App::RoomScene& scene) -> Games::GameBase* {
             return scene.AddGame<Games::Remi::Game>(Core::GameName::Rem, "RemTable");
         },
         {Games::Remi::Game::PropCurrent, Games::Remi::Game::PropRefills},
         RemiMelds(),
         52,
         [](const Games::GameBase& game) {
             const auto& rem = static_cast<const Games::Remi::Game&>(game);
             const int seat = game.CurrentPlayer ? game.CurrentPlayer->Seat : -1;
             Net::PropertySet fields{{Games::Remi::Game::PropCurrent, seat}};
             // Written from the first refill and the first meld on.
             const Net::PropertySet& room = Games::GameBase::RoomProperties();
             if (room.contains(Games::Remi::Game::PropRefills))
                 fields[Games::Remi::Game::PropRefills] = rem.Refills;
             for (std::size_t m = 0; m < rem.Melds.size(); ++m) {
                 if (!room.contains(Games::Remi::Game::MeldKey(static_cast<int>(m))))
                     continue;
                 Net::Value::Strings names;
                 for (const Cards::Card* card : rem.Melds[m]->Cards)
                     names.push_back(card->Owner().Name());
                 fields[Games::Remi::Game::MeldKey(static_cast<int>(m))] = names;
             }
             return fields;
         },
         [](const Games::GameBase& game) {
             return static_cast<const Games::Remi::Game&>(game).DiscardsMade.Digest();
         }},
    });
    return entries;
}

const SimGameTable::Entry* SimGameTable::Find(const std::string& key) {
    for (const Entry& entry : Entries())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

}  // namespace Sim
