#pragma once

// Clients of one shedding or drawing game in the one test world, online. A scripted human
// plays through the handlers a user's click reaches: the first clickable card of the hand (or of
// the deck and board), else the alternative button, and the first suit in the suit dialog.

#include <map>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "support/test_world.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/suit_dialog.hpp"

namespace CardGameWorld {

using TestWorld::Names;
using TestWorld::StateOf;
using TestWorld::Strings;

template <class TGame>
using Client = TestWorld::Client<TGame>;

// Every pile key of a table with `players` seats.
inline std::vector<std::string> PileKeys(int players) {
    std::vector<std::string> keys = {"Deck", "Board"};
    for (int s = 0; s < players; ++s)
        keys.push_back("Hand" + std::to_string(s));
    return keys;
}

// The cards of the piles in `props`, counted; every card of a 52-card deck should be there once.
inline std::map<std::string, int> CardCount(const Net::PropertySet& props, int players) {
    std::map<std::string, int> seen;
    for (const std::string& key : PileKeys(players)) {
        auto it = props.find(key);
        if (it != props.end() && it->second.Kind() == Net::ValueKind::StringArray)
            for (const std::string& card : it->second.AsStrings())
                ++seen[card];
    }
    return seen;
}

template <class TGame>
class Fixture : public TestWorld::Fixture<Client<TGame>> {
  protected:
    using ClientT = Client<TGame>;
    using World = TestWorld::World<ClientT>;

    Fixture()
        : TestWorld::Fixture<ClientT>(
              {.networkSeed = 11, .randomBase = 3000, .frameTime = 1.0 / 30}) {}

    // The game's table and extras on a client's room screen.
    virtual TGame* AddGame(App::RoomScene& scene) = 0;
    virtual Net::PropertySet InitialProps() = 0;
    virtual Core::GameName Name() = 0;

    ClientT& AddClient(const std::string& name) { return World::AddClient(name); }

    Net::RoomOptions Options(int size) { return World::RoomOf(Name(), InitialProps(), size); }

    // A room resumed in the middle of a game: seat 0 is the client named "a", the other seats
    // bots (or the clients named in `humans` by seat).
    Net::RoomOptions Resumed(int size, int state, int step, const Net::PropertySet& game,
                             const std::map<int, std::string>& humans = {{0, "a"}}) {
        std::vector<std::string> bySeat(static_cast<std::size_t>(size));
        for (const auto& [seat, name] : humans)
            bySeat.at(static_cast<std::size_t>(seat)) = name;
        return World::Resumed(Options(size), state, step, game, bySeat);
    }

    // A new room: humans on the first seats, the rest filled with bots by the master.
    void StartRoom(std::vector<ClientT*> humans, int size) {
        World::StartRoom(std::move(humans), Options(size));
    }

    void BuildScene(ClientT& client) override {
        World::SelectUser(client.name);
        client.scene = App::RoomScene::Build();
        client.game = AddGame(client.scene);
        UI::RegisterDialogTemplates();
    }

    // A scripted human answers the suit dialog, else clicks the first clickable card it may
    // take or lay, else the alternative button.
    void Drive(ClientT& client) override {
        if (client.human != ClientT::Human::Plays)
            return;
        client.In([&] {
            if (UI::SuitDialog* dialog = UI::SuitDialog::Existing(); dialog && dialog->IsShown()) {
                dialog->ButtonOf(Cards::CardSuit::Heart)->Press();
                return 0;
            }
            Core::Player* me = Core::RoomTable::Me();
            TGame& game = *client.game;
            if (me == nullptr || me->Hand == nullptr || game.CurrentPlayer != me)
                return 0;
            for (const Cards::CardStack* pile : {me->Hand, game.Deck, game.Board})
                for (Cards::Card* card : pile->Cards)
                    if (auto* click = card->Owner().GetComponent<Cards::Clickable>()) {
                        auto cb = click->OnClickCb;
                        cb();
                        return 0;
                    }
            if (game.AltActionButton && game.AltActionButton->Owner().ActiveInHierarchy())
                game.AltActionButton->Press();
            return 0;
        });
    }
};

}  // namespace CardGameWorld
