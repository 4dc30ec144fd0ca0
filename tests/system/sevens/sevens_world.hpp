#pragma once

// Sevens clients in the one test world: the room screen with the Sevens table; scripted
// humans play through the clicks a user makes.

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/props.hpp"
#include "rules/sevens/bot_rules.hpp"
#include "support/test_world.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/timer.hpp"

namespace SevensWorld {

using Games::Sevens::Game;
using Client = TestWorld::Client<Game>;
using TestWorld::ClickOf;
using TestWorld::Names;
using TestWorld::StateOf;
using TestWorld::Strings;

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    Fixture()
        : TestWorld::Fixture<Client>(
              {.networkSeed = 17, .randomBase = 3000, .failOnJoinRefused = true}) {}

    Client& AddClient(const std::string& name, double extraDelay = 0, bool offline = false) {
        return World::AddClient(name, {.extraDelay = extraDelay, .offline = offline});
    }

    static Net::RoomOptions Options(int size, int speed = 0) {
        return RoomOf(Core::GameName::Sdm, Games::Sevens::Props::Get(), size, speed);
    }

    // A room in the middle of a game: the seats named in `humans` by their client's name,
    // the others bots; seat s has 10 * s points.
    static Net::RoomOptions Resumed(int size, int state, int step, const Net::PropertySet& game,
                                    const std::vector<std::string>& humans = {"a"}, int speed = 0) {
        return World::Resumed(Options(size, speed), state, step, game, humans);
    }

    void StartRoom(std::vector<Client*> humans, int size, int speed = 0) {
        World::StartRoom(std::move(humans), Options(size, speed));
    }

    void BuildScene(Client& client) override {
        SelectUser(client.name);
        client.scene = App::RoomScene::Build();
        client.game = client.scene.AddGame<Game>(Core::GameName::Sdm, "SdmTable");
        UI::RegisterDialogTemplates();
    }

    // A scripted human on turn chooses as the computer player would and clicks the card, or
    // the surrender button when the leader has nothing of the rank led.
    void Drive(Client& client) override {
        if (client.human != Client::Human::Plays)
            return;
        client.In([&] {
            Game& game = *client.game;
            Core::Player* me = Core::RoomTable::Me();
            if (me == nullptr || game.CurrentPlayer != me || !game.InPlay || !game.Timer ||
                !game.Timer->Running() || me->Hand->Cards.empty())
                return 0;
            const auto hand = Games::FacesOf(me->Hand->Cards);
            const auto board = Games::FacesOf(game.Board->Cards);
            if (game.AltActionButton->Owner().ActiveSelf()) {
                const auto move =
                    Rules::Sevens::BotRules::GetBotLeaderMove(hand, board, [] { return 0.9; });
                if (move)
                    ClickOf(me->Hand->Cards[*move])->OnClickCb();
                else
                    game.AltActionButton->Press();
                return 0;
            }
            const size_t index =
                Rules::Sevens::BotRules::GetBotPlay(hand, board, game.FirstPlayer->Seat, me->Seat,
                                                    static_cast<int>(Core::RoomTable::Players().size()));
            ClickOf(me->Hand->Cards[index])->OnClickCb();
            return 0;
        });
    }
};

}  // namespace SevensWorld
