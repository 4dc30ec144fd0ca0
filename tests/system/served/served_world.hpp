#pragma once

// Clients of rooms the server runs, in the one test world: the room screen with one game's
// table, online. Scripted humans play the turns offered through the clicks a user makes, and
// each turn checks that the table shows what the seat is shown.

#include <map>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/props.hpp"
#include "games/served_table.hpp"
#include "support/test_world.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/suit_dialog.hpp"

namespace ServedWorld {

using TestWorld::Names;
using TestWorld::StateOf;
using TestWorld::Strings;

// A game's table on the room screen, and how its rooms are made.
template <class TGame>
struct Table;

// The shedding games' table: the suit picture and the suit dialog beside the piles.
template <class TGame>
TGame* AddSheddingTable(App::RoomScene& scene, Core::GameName name, const char* tableName) {
    auto* game = scene.AddGame<TGame>(name, tableName);
    Platform::GameObject* suit = Platform::GameObject::Create("SuitImage", &game->Owner());
    auto* picture = suit->AddComponent<Platform::Image>();
    picture->SetRaycastTarget(false);
    suit->SetActive(false);
    game->SuitImage = picture;
    Platform::GameObject::Create("SuitDialog", scene.Canvas)->AddComponent<UI::SuitDialog>();
    return game;
}

template <>
struct Table<Games::CrazyEights::Game> {
    static constexpr Core::GameName kName = Core::GameName::Cre;
    static constexpr const char* kCode = "cre";
    static Net::PropertySet Props() { return Games::CrazyEights::Props::Get(); }
    static Games::CrazyEights::Game* Add(App::RoomScene& scene) {
        return AddSheddingTable<Games::CrazyEights::Game>(scene, kName, "CreTable");
    }
};

template <>
struct Table<Games::Maumau::Game> {
    static constexpr Core::GameName kName = Core::GameName::Mau;
    static constexpr const char* kCode = "mau";
    static Net::PropertySet Props() { return Games::Maumau::Props::Get(); }
    static Games::Maumau::Game* Add(App::RoomScene& scene) {
        return AddSheddingTable<Games::Maumau::Game>(scene, kName, "MauTable");
    }
};

template <class TGame>
class Fixture : public TestWorld::Fixture<TestWorld::Client<TGame>> {
  protected:
    using ClientT = TestWorld::Client<TGame>;
    using World = TestWorld::World<ClientT>;

    Fixture()
        : TestWorld::Fixture<ClientT>(
              {.networkSeed = 23, .randomBase = 4000, .frameTime = 1.0 / 30}) {
        this->afterStep = [this](ClientT& client) { Watch(client); };
        // Deals the same in every run.
        this->network.Server().SetSeedSource([next = 100]() mutable { return next++; });
    }

    ClientT& AddClient(const std::string& name) { return World::AddClient(name); }

    // A room the server runs, every seat free.
    static Net::RoomOptions Served(int size) {
        Net::RoomOptions options = World::RoomOf(Table<TGame>::kName, Table<TGame>::Props(), size);
        options.authority = Net::Messages::AuthorityRequest{Table<TGame>::kCode, 0};
        for (int seat = 0; seat < size; ++seat)
            options.properties[Core::Player::PropId(seat)] = Net::Value();
        return options;
    }

    void BuildScene(ClientT& client) override {
        World::SelectUser(client.name);
        client.scene = App::RoomScene::Build();
        client.game = Table<TGame>::Add(client.scene);
        UI::RegisterDialogTemplates();
    }

    static Games::ServedTable* TableOf(ClientT& client) {
        return client.game != nullptr ? client.game->Served() : nullptr;
    }

    static int Int(const Net::PropertySet& props, const std::string& key) {
        auto it = props.find(key);
        return it != props.end() && it->second.Kind() == Net::ValueKind::Int ? it->second.AsInt()
                                                                             : -1;
    }

    bool Ended(ClientT& client) {
        return client.In([&] { return client.game->GamesEnded > 0; });
    }

    // Once a turn is offered: the first card of the hand that may be clicked (the first suit
    // for a wild card), else the alternative button.
    void Drive(ClientT& client) override {
        if (!playing)
            return;
        Games::ServedTable* table = TableOf(client);
        if (table == nullptr || table->Offered().empty())
            return;
        const int step = Int(client.Props(), "step");
        if (acted[client.name] == step)
            return;
        acted[client.name] = step;
        ++turns[client.name];
        CheckTableMatchesView(client);
        client.In([&] {
            Core::Player* me = Core::RoomTable::Me();
            for (Cards::Card* card : me->Hand->Cards)
                if (auto* click = card->Owner().GetComponent<Cards::Clickable>()) {
                    auto cb = click->OnClickCb;
                    cb();
                    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing();
                        dialog != nullptr && dialog->IsShown())
                        dialog->ButtonOf(Cards::CardSuit::Heart)->Press();
                    return 0;
                }
            Platform::Button* button = client.game->AltActionButton;
            if (button != nullptr && button->Owner().ActiveInHierarchy())
                button->Press();
            return 0;
        });
    }

    // At a human's turn every pile holds what the view says: its own hand by name and face
    // up, the other hands and the deck as many card backs as counted, the board face up.
    void CheckTableMatchesView(ClientT& client) {
        const Net::PropertySet view = client.Props();
        client.In([&] {
            for (Core::Player* player : Core::RoomTable::Players()) {
                const std::string key = "Hand" + std::to_string(player->Seat);
                if (player->Me) {
                    EXPECT_EQ(Net::Value(Names(player->Hand)), view.at(key)) << client.name;
                    for (const Cards::Card* card : player->Hand->Cards)
                        EXPECT_TRUE(card->IsShown()) << client.name;
                    continue;
                }
                EXPECT_EQ(static_cast<int>(player->Hand->Cards.size()), Int(view, key))
                    << client.name << " " << key;
                for (const Cards::Card* card : player->Hand->Cards)
                    EXPECT_FALSE(card->IsShown()) << client.name << " sees into " << key;
            }
            EXPECT_EQ(static_cast<int>(client.game->Deck->Cards.size()), Int(view, "Deck"));
            EXPECT_EQ(Net::Value(Names(client.game->Board)), view.at("Board"));
            for (const Cards::Card* card : client.game->Board->Cards)
                EXPECT_TRUE(card->IsShown()) << "the board shows " << card->Owner().Name();
        });
    }

    // Cards on their way to the board that have not landed yet show their backs.
    void Watch(ClientT& client) {
        if (TableOf(client) == nullptr)
            return;
        client.In([&] {
            for (const Cards::Card* card : client.game->Board->Cards)
                if (!card->IsShown())
                    ++backsInFlight;
        });
    }

    bool playing = true;
    std::map<std::string, int> acted;
    std::map<std::string, int> turns;
    int backsInFlight = 0;
};

}  // namespace ServedWorld
