#pragma once

// Crazy Eights clients in the one test world: the room screen with the Crazy Eights table,
// offline or online; the tests play the turns themselves.

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"
#include "games/crazyeights/states/state.hpp"
#include "support/test_world.hpp"
#include "ui/suit_dialog.hpp"
#include "ui/timer.hpp"

namespace CrazyEightsWorld {

using Games::CrazyEights::Game;
using Games::CrazyEights::States::State;
using Client = TestWorld::Client<Game>;
using TestWorld::Names;
using TestWorld::StateOf;
using TestWorld::StepOf;
using TestWorld::Strings;

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    Fixture()
        : TestWorld::Fixture<Client>({.networkSeed = 5, .randomBase = 300, .frameTime = 1.0 / 30}) {
    }

    // Online, a reconnect token given makes the client the earlier holder of that nickname.
    Client& AddClient(const std::string& name, bool offline, const std::string& token = {}) {
        return World::AddClient(name, {.offline = offline, .reconnectToken = token});
    }

    // A room with every seat taken: the seats named in `humans` by those clients, the others
    // by bots; the game properties on top of the initial ones.
    static Net::RoomOptions Room(int size, const std::vector<std::string>& humans,
                                 const Net::PropertySet& game = {}) {
        Net::RoomOptions options =
            RoomOf(Core::GameName::Cre, Games::CrazyEights::Props::Get(), size);
        for (int seat = 0; seat < size; ++seat) {
            const bool human = static_cast<std::size_t>(seat) < humans.size();
            options.properties[Core::Player::PropId(seat)] =
                human ? humans[static_cast<std::size_t>(seat)] : std::string("-1");
            options.properties[Core::Player::PropName(seat)] = "p" + std::to_string(seat);
            options.properties[Core::Player::PropPoints(seat)] = 0;
        }
        for (const auto& [key, value] : game)
            options.properties[key] = value;
        return options;
    }

    void BuildScene(Client& client) override {
        SelectUser(client.name);
        client.scene = App::RoomScene::Build();
        client.game = client.scene.AddGame<Game>(Core::GameName::Cre, "CreTable");
        auto* suit = Platform::GameObject::Create("SuitImage", &client.game->Owner());
        suit->AddComponent<Platform::Image>()->SetRaycastTarget(false);
        suit->SetActive(false);
        client.game->SuitImage = suit->GetComponent<Platform::Image>();
        Platform::GameObject::Create("SuitDialog", client.scene.Canvas)
            ->AddComponent<UI::SuitDialog>();
    }

    // The local hand's cards that can be clicked (the playable ones), by name.
    static Strings Clickable(Client& client) {
        return client.In([] {
            Strings names;
            if (Core::Player* me = Core::RoomTable::Me())
                for (const Cards::Card* card : me->Hand->Cards)
                    if (card->Owner().GetComponent<Cards::Clickable>() != nullptr)
                        names.push_back(card->Owner().Name());
            return names;
        });
    }
};

}  // namespace CrazyEightsWorld
