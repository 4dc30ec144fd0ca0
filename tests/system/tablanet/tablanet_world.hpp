#pragma once

// Tablanet clients in the one test world: the room screen with the Tablanet table; scripted
// humans play through the same clicks a user makes.

#include <string>

#include "games/tablanet/game.hpp"
#include "games/tablanet/props.hpp"
#include "rules/tablanet/bot_rules.hpp"
#include "support/test_world.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/timer.hpp"

namespace TablanetWorld {

using Games::Tablanet::Game;
using Client = TestWorld::Client<Game>;
using TestWorld::ClickOf;
using TestWorld::Names;

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    Fixture()
        : TestWorld::Fixture<Client>(
              {.networkSeed = 11, .randomBase = 2000, .failOnJoinRefused = true}) {}

    Client& AddClient(const std::string& name, double extraDelay = 0, bool offline = false) {
        return World::AddClient(name, {.extraDelay = extraDelay, .offline = offline});
    }

    static Net::RoomOptions Options(int size, int speed = 0) {
        return RoomOf(Core::GameName::Tbl, Games::Tablanet::Props::Get(), size, speed);
    }

    void StartRoom(std::vector<Client*> humans, int size, int speed = 0) {
        World::StartRoom(std::move(humans), Options(size, speed));
    }

    void BuildScene(Client& client) override {
        SelectUser(client.name);
        client.scene = App::RoomScene::Build();
        client.game = client.scene.AddGame<Game>(Core::GameName::Tbl, "TblTable");
        UI::RegisterDialogTemplates();
    }

    // A scripted human on turn moves as the computer player would, through the clicks a user
    // makes: the board cards to capture, then the hand card.
    void Drive(Client& client) override {
        if (client.human != Client::Human::Plays)
            return;
        client.In([&] {
            Game& game = *client.game;
            Core::Player* me = Core::RoomTable::Me();
            if (me == nullptr || game.CurrentPlayer != me || !game.InPlay || !game.Timer ||
                !game.Timer->Running() || me->Hand->Cards.empty())
                return 0;
            auto hand = me->Hand->Cards;
            auto board = game.Board->Cards;
            const auto take = Rules::Tablanet::BotRules::GetBotTakeMove(Games::FacesOf(hand),
                                                                        Games::FacesOf(board));
            Cards::Card* played = nullptr;
            if (take) {
                for (size_t index : take->boardIndices)
                    ClickOf(board[index])->OnClickCb();
                played = hand[take->handIndex];
            } else {
                played = hand[Rules::Tablanet::BotRules::GetBotGiveMove(Games::FacesOf(hand))];
            }
            ClickOf(played)->OnClickCb();
            return 0;
        });
    }
};

}  // namespace TablanetWorld
