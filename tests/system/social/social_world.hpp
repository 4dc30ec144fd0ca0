#pragma once

// Clients with the room screen, the chat, the gift dialog and the team dialog, each an engine
// on the in-memory network against the real server core, all on one virtual clock. The room's
// game is a partnership table that never deals, so that seating and the social panels can be
// watched on their own.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "core/lobby_selections.hpp"
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log_sink.hpp"
#include "games/team_game_base.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "utils/g_random.hpp"
#include "utils/subtractive_random.hpp"

namespace Social {

// A team game whose states are never played.
class QuietTable : public Games::TeamGameBase {
  protected:
    std::unique_ptr<Games::StateImpl> CreateState(int, const Net::PropertySet&) override {
        return nullptr;
    }
    std::string StateName(int state) const override { return std::to_string(state); }
};

struct Client {
    std::string name;
    std::deque<std::pair<double, std::function<void()>>> delayed;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    App::ChatPanel chat;
    App::GiftPanel gifts;
    App::TeamPanel teams;
    QuietTable* table = nullptr;
    std::vector<std::string> popups;
    bool inLobby = false;

    ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            engine.reset();
        }
    }

    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*engine);
        return f();
    }

    const Net::Room* CurrentRoom() const { return room->CurrentRoom(); }
    Core::Player* Me() {
        return In([] { return Core::Rum::Me(); });
    }
    // The seat's player as this client sees it, or null.
    Core::Player* SeatPlayer(int seat) {
        return In([&]() -> Core::Player* {
            for (Core::Player* p : Core::Rum::Players())
                if (p->Seat == seat)
                    return p;
            return nullptr;
        });
    }
    bool Logged(const std::string& text) { return engine->LogSink().Contains(text); }
};

class LobbyEar : public Net::RoomListener {
  public:
    explicit LobbyEar(Client& client) : _client(client) {}
    void OnLobbyJoined() override { _client.inLobby = true; }

  private:
    Client& _client;
};

class Fixture : public ::testing::Test {
  protected:
    Fixture() : network({.seed = 11, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    // chatOnCanvas: the chat sits beside the room screen, not on it.
    Client& AddClient(const std::string& name, bool offline = false, bool chatOnCanvas = false) {
        auto& client = *clients.emplace_back(std::make_unique<Client>());
        Client* self = &client;
        client.name = name;
        client.engine = std::make_unique<Platform::Engine>();
        client.engine->LogSink().SetEcho(false);
        client.engine->LogSink().Capture(true);
        client.room = std::make_unique<Net::RoomClient>(
            [this, self](std::function<void()> task) {
                self->delayed.emplace_back(network.Now(), std::move(task));
            },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<LobbyEar>(client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(500 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            auto& lobby = Core::LobbySelections::Current();
            lobby.UserName = name;
            lobby.AvatarName = "avatar1";
            lobby.CountryName = "si";
            Core::Sprites& sprites = App::RoomScene::PlaceholderSprites();
            sprites.Gifts = {Named("300_hamburger"), Named("50_pie_slice"), Named("50_cup_straw"),
                             Named("100_doughnut"), Named("50_ice_cream_cone_neapolitan")};
            sprites.BuildLookups();
            client.scene = App::RoomScene::Build();
            client.table = client.scene.AddGame<QuietTable>(Core::GameName::Sdm, "SdmTable");
            if (chatOnCanvas) {
                client.chat = App::ChatPanel::Build(client.scene.Canvas);
                client.gifts = App::GiftPanel::Build(client.scene.Canvas);
                client.teams = App::TeamPanel::Build(client.scene.Canvas);
                client.teams.AttachTo(*client.table);
            } else {
                // After the table: the team dialog becomes the seat picker of the tables there.
                client.scene.AddSocialPanels();
                client.chat = client.scene.Chat;
                client.gifts = client.scene.Gifts;
                client.teams = client.scene.Teams;
            }
            Core::Rum::PopupRequested().Subscribe(
                [self](const std::string& text, float) { self->popups.push_back(text); });
            return 0;
        });
        client.room->SetNickname(name);
        if (offline) {
            client.room->SetOfflineMode(true);
        } else {
            client.room->Connect("2");
            EXPECT_TRUE(RunUntil([&] { return client.inLobby; }, 30));
        }
        return client;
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
        ASSERT_TRUE(client.room->CreateRoom(roomName, Options(size)));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Join(Client& client, const std::string& roomName) {
        ASSERT_TRUE(client.room->JoinRoom(roomName));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Open(Client& client) {
        client.In([&] {
            client.scene.Open();
            return 0;
        });
    }

    // A two-player room with both humans seated.
    void SeatTwo(Client& a, Client& b) {
        Create(a, "r", 2);
        Join(b, "r");
        ASSERT_TRUE(RunUntil([&] { return a.Me() && b.Me() && a.SeatPlayer(b.Me()->Seat); }, 10));
        ASSERT_TRUE(RunUntil([&] { return b.SeatPlayer(a.Me()->Seat) != nullptr; }, 10));
    }

    // The master adds one bot; waits until every client sees it.
    void AddBot(Client& master) {
        const std::size_t before = master.In([] { return Core::Rum::Players().size(); });
        master.In([&] {
            master.scene.AddBotButton->Press();
            return 0;
        });
        ASSERT_TRUE(RunUntil(
            [&] {
                for (auto& c : clients)
                    if (c->CurrentRoom() != nullptr &&
                        c->In([] { return Core::Rum::Players().size(); }) <= before)
                        return false;
                return true;
            },
            10));
    }

    void Step(double dt = 1.0 / 60) {
        now += dt;
        network.AdvanceTo(now);
        for (auto& client : clients) {
            while (!client->delayed.empty() && client->delayed.front().first <= now) {
                client->engine->Post(std::move(client->delayed.front().second));
                client->delayed.pop_front();
            }
            client->engine->RunFrameUntil(now);
        }
    }

    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = now + maxSeconds;
        while (!done()) {
            if (now >= end)
                return false;
            Step();
        }
        return true;
    }

    void RunFor(double seconds) {
        const double end = now + seconds;
        while (now < end)
            Step();
    }

    // A tap on the middle of an object, as the window would deliver it, and one frame.
    void Tap(Client& client, Platform::GameObject* object) {
        ASSERT_NE(object, nullptr);
        client.In([&] {
            const auto rect = object->Transform().LocalRect();
            const auto at = object->Transform().LocalToWorld(
                {rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
            Platform::Input::InjectClick(at.x, at.y);
            return 0;
        });
        Step();
    }
    void Tap(Client& client, Platform::Component* component) {
        ASSERT_NE(component, nullptr);
        Tap(client, &component->Owner());
    }

    void Type(Client& client, const std::string& text) {
        client.In([&] {
            Platform::Input::InjectText(text);
            return 0;
        });
        Step();
    }

    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<LobbyEar>> ears;
    double now = 0;
};

}  // namespace Social
