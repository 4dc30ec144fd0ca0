#pragma once

// Several clients, each an engine with the room screen, on the in-memory network against the
// real server core, all on one virtual clock. A client may hear the network later than the
// others (extra delay on everything delivered to it).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "core/lobby_selections.hpp"
#include "engine/engine.hpp"
#include "engine/log_sink.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "system/frame/tiny_game.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "utils/g_random.hpp"

namespace World {

struct Client {
    std::string name;
    double extraDelay = 0;
    // A slow device: frames only this often (0: every step).
    double frameInterval = 0;
    double nextFrame = 0;
    std::deque<std::pair<double, std::function<void()>>> delayed;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    Tiny::Game* game = nullptr;
    // Every applied write this client heard, in order.
    std::vector<Net::PropertySet> heard;
    bool inLobby = false;

    ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            engine.reset();
        }
    }

    Core::Rum& Rum() { return *scene.Rum; }
    const Net::Room* CurrentRoom() const { return room->CurrentRoom(); }
    const Net::PropertySet& Props() const { return room->CurrentRoom()->properties; }

    // Runs f with this client's engine current.
    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*engine);
        return f();
    }
};

// Records the writes a client hears.
class Ear : public Net::RoomListener {
  public:
    explicit Ear(Client& client) : _client(client) {}
    void OnPropertiesChanged(const Net::PropertySet& changed) override {
        _client.heard.push_back(changed);
    }
    void OnLobbyJoined() override { _client.inLobby = true; }
    void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override {
        ADD_FAILURE() << _client.name << " could not join: " << static_cast<int>(code) << " "
                      << message;
    }
    void OnError(Net::ErrorCode code, const std::string& message) override {
        // A write sent while the leave request is on its way is refused; that is harmless.
        if (code == Net::ErrorCode::NotInRoom)
            return;
        ADD_FAILURE() << _client.name << " refused: " << static_cast<int>(code) << " " << message;
    }

  private:
    Client& _client;
};

class Fixture : public ::testing::Test {
  protected:
    explicit Fixture(double minLatency = 0.01, double maxLatency = 0.05, std::uint64_t seed = 7)
        : network(
              {.seed = seed, .minLatency = minLatency, .maxLatency = maxLatency, .limits = {}}) {}

    ~Fixture() override { clients.clear(); }

    // A connected client with the room screen built (not yet in a room).
    Client& AddClient(const std::string& name, double extraDelay = 0, bool offline = false) {
        auto& client = *clients.emplace_back(std::make_unique<Client>());
        client.name = name;
        client.extraDelay = extraDelay;
        Client* self = &client;
        client.engine = std::make_unique<Platform::Engine>();
        client.engine->LogSink().SetEcho(false);
        client.engine->LogSink().Capture(true);
        client.room = std::make_unique<Net::RoomClient>(
            [this, self](std::function<void()> task) {
                self->delayed.emplace_back(network.Now() + self->extraDelay, std::move(task));
            },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<Ear>(client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(1000 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            auto& lobby = Core::LobbySelections::Current();
            lobby.UserName = name;
            lobby.AvatarName = "avatar1";
            lobby.CountryName = "si";
            App::RoomScene::PlaceholderSprites();
            UI::RegisterDialogTemplates();
            client.scene = App::RoomScene::Build();
            client.game = client.scene.AddGame<Tiny::Game>(Core::GameName::Cre, "TinyTable");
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

    static Net::RoomOptions Options(int size, bool visible = true) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = visible;
        options.properties = Tiny::InitialProps();
        options.properties["game"] = static_cast<int>(Core::GameName::Cre);
        options.properties["speed"] = 0;
        return options;
    }

    // Creates the room on the first client, joins the others, and opens every room screen.
    void OpenRoom(const std::string& name, int size, std::vector<Client*> members,
                  bool visible = true) {
        ASSERT_TRUE(members[0]->room->CreateRoom(name, Options(size, visible)));
        RunUntil([&] { return members[0]->CurrentRoom() != nullptr; }, 30);
        Open(*members[0]);
        for (size_t i = 1; i < members.size(); ++i)
            Join(*members[i], name);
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

    // One frame of dt on every client at the same virtual time.
    void Step(double dt = 1.0 / 60) {
        now += dt;
        network.AdvanceTo(now);
        for (auto& client : clients) {
            while (!client->delayed.empty() && client->delayed.front().first <= now) {
                client->engine->Post(std::move(client->delayed.front().second));
                client->delayed.pop_front();
            }
            if (client->frameInterval > 0) {
                if (now + 1e-9 < client->nextFrame)
                    continue;
                client->nextFrame = now + client->frameInterval;
            }
            client->engine->RunFrameUntil(now);
        }
    }

    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double dt = 1.0 / 60) {
        const double end = now + maxSeconds;
        while (!done()) {
            if (now >= end)
                return false;
            Step(dt);
        }
        return true;
    }

    void RunFor(double seconds, double dt = 1.0 / 60) {
        const double end = now + seconds;
        while (now < end)
            Step(dt);
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<Ear>> ears;
    double now = 0;
};

}  // namespace World
