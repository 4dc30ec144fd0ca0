#pragma once

// Several clients in the one test world, each with the room screen and a tiny game table; a
// client may hear the network later than the others (extra delay on everything delivered to
// it) or draw frames less often.

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_world.hpp"
#include "system/frame/tiny_game.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"

namespace World {

using Client = TestWorld::Client<Tiny::Game>;

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    explicit Fixture(double minLatency = 0.01, double maxLatency = 0.05, std::uint64_t seed = 7)
        : TestWorld::Fixture<Client>({.networkSeed = seed,
                                      .minLatency = minLatency,
                                      .maxLatency = maxLatency,
                                      .randomBase = 1000,
                                      .captureLog = true,
                                      .failOnJoinRefused = true,
                                      .failOnErrors = true}) {}

    // A connected client with the room screen built (not yet in a room).
    Client& AddClient(const std::string& name, double extraDelay = 0, bool offline = false) {
        return TestWorld::World<Client>::AddClient(name,
                                                   {.extraDelay = extraDelay, .offline = offline});
    }

    static Net::RoomOptions Options(int size, bool visible = true) {
        return RoomOf(Core::GameName::Cre, Tiny::InitialProps(), size, 0, visible);
    }

    // Creates the room on the first client, joins the others, and opens every room screen.
    void OpenRoom(const std::string& name, int size, std::vector<Client*> members,
                  bool visible = true) {
        TestWorld::World<Client>::OpenRoom(name, Options(size, visible), std::move(members));
    }

    void BuildScene(Client& client) override {
        SelectUser(client.name);
        UI::RegisterDialogTemplates();
        client.scene = App::RoomScene::Build();
        client.game = client.scene.AddGame<Tiny::Game>(Core::GameName::Cre, "TinyTable");
    }
};

}  // namespace World
