#pragma once

// Clients in the one test world with the room screen, the chat, the gift dialog and the team
// dialog. The room's game is a partnership table that never deals, so that seating and the
// social panels can be watched on their own.

#include <memory>
#include <string>
#include <vector>

#include "games/team_game_base.hpp"
#include "support/test_world.hpp"

namespace Social {

// A team game whose states are never played.
class QuietTable : public Games::TeamGameBase {
  protected:
    std::unique_ptr<Games::StateImpl> CreateState(int, const Net::PropertySet&) override {
        return nullptr;
    }
    std::string StateName(int state) const override { return std::to_string(state); }
};

struct Client : TestWorld::Client<QuietTable> {
    App::ChatPanel chat;
    App::GiftPanel gifts;
    App::TeamPanel teams;
    std::vector<std::string> popups;
};

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    Fixture()
        : TestWorld::Fixture<Client>({.networkSeed = 11, .randomBase = 500, .captureLog = true}) {}

    // chatOnCanvas: the chat sits beside the room screen, not on it.
    Client& AddClient(const std::string& name, bool offline = false, bool chatOnCanvas = false) {
        _chatOnCanvas = chatOnCanvas;
        return World::AddClient(name, {.offline = offline});
    }

    static Net::RoomOptions Options(int size) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = true;
        options.properties = {{"game", static_cast<int>(Core::GameName::Sdm)},
                              {"speed", 0},
                              {"step", 0},
                              {"state", 0},
                              {"current", 0}};
        return options;
    }

    void Create(Client& client, const std::string& roomName, int size) {
        CreateAndOpen(client, Options(size), roomName);
    }

    // A two-player room with both humans seated.
    void SeatTwo(Client& a, Client& b) {
        Create(a, "r", 2);
        Join(b, "r");
        ASSERT_TRUE(RunUntil([&] { return a.Me() && b.Me() && a.SeatPlayer(b.Me()->Seat); }, 10));
        ASSERT_TRUE(RunUntil([&] { return b.SeatPlayer(a.Me()->Seat) != nullptr; }, 10));
    }

    void BuildScene(Client& client) override {
        SelectUser(client.name);
        Core::Sprites& sprites = App::RoomScene::PlaceholderSprites();
        sprites.Gifts = {Named("300_hamburger"), Named("50_pie_slice"), Named("50_cup_straw"),
                         Named("100_doughnut"), Named("50_ice_cream_cone_neapolitan")};
        sprites.BuildLookups();
        client.scene = App::RoomScene::Build();
        client.game = client.scene.AddGame<QuietTable>(Core::GameName::Sdm, "SdmTable");
        if (_chatOnCanvas) {
            client.chat = App::ChatPanel::Build(client.scene.Canvas);
            client.gifts = App::GiftPanel::Build(client.scene.Canvas);
            client.teams = App::TeamPanel::Build(client.scene.Canvas);
            client.teams.AttachTo(*client.game);
        } else {
            // After the table: the team dialog becomes the seat picker of the tables there.
            client.scene.AddSocialPanels();
            client.chat = client.scene.Chat;
            client.gifts = client.scene.Gifts;
            client.teams = client.scene.Teams;
        }
        Client* self = &client;
        Core::Rum::PopupRequested().Subscribe(
            [self](const std::string& text, float) { self->popups.push_back(text); });
    }

    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

  private:
    bool _chatOnCanvas = false;
};

}  // namespace Social
