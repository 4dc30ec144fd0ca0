#pragma once

// Many clients, each an engine with its own scenes, on the in-memory network against the real
// server core (or offline), all on one virtual clock. A client may hear the network later than
// the others, or draw frames less often; tests drive it through injected input or through the
// handlers a user's input reaches, and read its room and what it heard.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log_sink.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "utils/g_random.hpp"
#include "utils/subtractive_random.hpp"

namespace TestWorld {

using Strings = Net::Value::Strings;

// How a scripted human answers its turns: as the game's world plays them, by letting the
// turn timer run out, or not at all.
enum class Human { Plays, TimesOut, Holds };

// One client: its engine, room client and room screen, the game table on it, and every
// applied write it heard.
template <class TGame>
struct Client {
    using Human = TestWorld::Human;

    std::string name;
    // Added to everything the network delivers to this client.
    double extraDelay = 0;
    // A slow device: frames only this often (0: every step).
    double frameInterval = 0;
    double nextFrame = 0;
    Human human = Human::Plays;
    std::deque<std::pair<double, std::function<void()>>> delayed;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    TGame* game = nullptr;
    // Every applied write this client heard, in order, with the virtual time it was heard.
    std::vector<Net::PropertySet> heard;
    std::vector<double> heardAt;
    bool inLobby = false;
    int lobbyJoins = 0;
    // Destroys the scene and runs one frame before the engine goes (screens that save on
    // their way out).
    bool clearSceneOnExit = false;

    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    virtual ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            if (clearSceneOnExit) {
                engine->GetScene().DestroyAll();
                engine->RunFrame(0);
            }
            engine.reset();
        }
    }

    // Runs f with this client's engine current.
    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*engine);
        return f();
    }

    Core::Rum& Rum() { return *scene.Rum; }
    const Net::Room* CurrentRoom() const { return room->CurrentRoom(); }
    const Net::PropertySet& Props() const { return room->CurrentRoom()->properties; }
    Core::Player* Me() {
        return In([] { return Core::RoomTable::Me(); });
    }
    // The seat's player as this client sees it, or null.
    Core::Player* SeatPlayer(int seat) {
        return In([&]() -> Core::Player* {
            for (Core::Player* p : Core::RoomTable::Players())
                if (p->Seat == seat)
                    return p;
            return nullptr;
        });
    }
    bool Logged(const std::string& text) { return engine->LogSink().Contains(text); }
};

// The names of a pile as a client holds it.
inline Strings Names(const Cards::CardStack* stack) {
    Strings names;
    if (stack != nullptr)
        for (const Cards::Card* card : stack->Cards)
            names.push_back(card->Owner().Name());
    return names;
}

inline Cards::Clickable* ClickOf(const Cards::Card* card) {
    return card ? card->Owner().GetComponent<Cards::Clickable>() : nullptr;
}

inline int StateOf(const Net::PropertySet& write) {
    auto it = write.find("state");
    return it == write.end() ? -1 : it->second.AsInt();
}

inline int StepOf(const Net::PropertySet& write) {
    auto it = write.find("step");
    return it == write.end() ? -1 : it->second.AsInt();
}

// What a new client does on the network.
struct Joining {
    double extraDelay = 0;
    // Offline mode instead of a connection.
    bool offline = false;
    // Connects and waits for the lobby; false where the client's own lobby connects.
    bool connect = true;
    // Takes the nickname of the client's name.
    bool nickname = true;
    // Makes the client the earlier holder of that nickname.
    std::string reconnectToken = {};
};

// How the world is set up: its network, the first seed of the clients' shared generators,
// whether the log is kept for Logged(), which refusals fail the test, the frame of a step.
struct WorldSetup {
    std::uint64_t networkSeed = 7;
    double minLatency = 0.01;
    double maxLatency = 0.05;
    std::int32_t randomBase = 1000;
    bool captureLog = false;
    bool failOnJoinRefused = false;
    bool failOnErrors = false;
    double frameTime = 1.0 / 60;
};

// The clients and their clock. A game's world derives from it and gives the game's table
// (BuildScene) and, where it plays, the scripted humans' moves (Drive).
template <class ClientT>
class World {
  public:
    explicit World(const WorldSetup& setup)
        : network({.seed = setup.networkSeed,
                   .minLatency = setup.minLatency,
                   .maxLatency = setup.maxLatency,
                   .limits = {}}),
          _setup(setup) {}
    virtual ~World() { clients.clear(); }

    // A client with its scenes built, connected (or offline) as `joining` says.
    ClientT& AddClient(const std::string& name, const Joining& joining = {}) {
        auto& client = *clients.emplace_back(std::make_unique<ClientT>());
        client.name = name;
        client.extraDelay = joining.extraDelay;
        ClientT* self = &client;
        client.engine = std::make_unique<Platform::Engine>();
        client.engine->LogSink().SetEcho(false);
        if (_setup.captureLog)
            client.engine->LogSink().Capture(true);
        PrepareEngine(client);
        client.room = std::make_unique<Net::RoomClient>(
            [this, self](std::function<void()> task) {
                self->delayed.emplace_back(network.Now() + self->extraDelay, std::move(task));
            },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<Ear>(*this, client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() = Utils::SubtractiveRandom(
                _setup.randomBase + static_cast<std::int32_t>(clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            BuildScene(client);
            return 0;
        });
        if (joining.nickname)
            client.room->SetNickname(name);
        if (!joining.reconnectToken.empty())
            client.room->SetReconnectToken(joining.reconnectToken);
        if (joining.offline) {
            client.room->SetOfflineMode(true);
        } else if (joining.connect) {
            client.room->Connect("2");
            EXPECT_TRUE(RunUntil([&] { return client.inLobby; }, 30));
        }
        return client;
    }

    // The lobby selections of a user seated by the room screen, and its placeholder pictures.
    static void SelectUser(const std::string& name) {
        auto& lobby = Core::LobbySelections::Current();
        lobby.UserName = name;
        lobby.AvatarName = "avatar1";
        lobby.CountryName = "si";
        App::RoomScene::PlaceholderSprites();
    }

    // One frame on every client at the same virtual time, each after the network delivered
    // what is due to it; then the scripted humans move.
    void Step(double dt = 0) {
        now += dt > 0 ? dt : _setup.frameTime;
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
            Drive(*client);
            if (afterStep)
                afterStep(*client);
        }
    }

    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double dt = 0) {
        const double end = now + maxSeconds;
        while (!done()) {
            if (now >= end)
                return false;
            Step(dt);
        }
        return true;
    }

    void RunFor(double seconds, double dt = 0) {
        const double end = now + seconds;
        while (now < end)
            Step(dt);
    }

    // Room options for a new room of the game: its initial properties, "game" and "speed".
    static Net::RoomOptions RoomOf(Core::GameName game, Net::PropertySet initial, int size,
                                   int speed = 0, bool visible = true) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = visible;
        options.properties = std::move(initial);
        options.properties["game"] = static_cast<int>(game);
        options.properties["speed"] = speed;
        return options;
    }

    // A room in the middle of a game: the game's properties, "state" and "step" on top of
    // `options`, every seat taken, seat s by the client named humans[s] (a bot where the name
    // is empty or missing), named "p{s}" with 10 * s points.
    static Net::RoomOptions Resumed(Net::RoomOptions options, int state, int step,
                                    const Net::PropertySet& game,
                                    const std::vector<std::string>& humans) {
        for (const auto& [key, value] : game)
            options.properties[key] = value;
        options.properties["state"] = state;
        options.properties["step"] = step;
        for (int seat = 0; seat < options.maxPlayers; ++seat) {
            const auto s = static_cast<std::size_t>(seat);
            const bool human = s < humans.size() && !humans[s].empty();
            options.properties[Core::Player::PropId(seat)] = human ? humans[s] : "-1";
            options.properties[Core::Player::PropName(seat)] = "p" + std::to_string(seat);
            options.properties[Core::Player::PropPoints(seat)] = 10 * seat;
        }
        return options;
    }

    void CreateAndOpen(ClientT& client, const Net::RoomOptions& options,
                       const std::string& roomName = "r") {
        ASSERT_TRUE(client.room->CreateRoom(roomName, options));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Join(ClientT& client, const std::string& roomName = "r") {
        ASSERT_TRUE(client.room->JoinRoom(roomName));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Open(ClientT& client) {
        client.In([&] {
            client.scene.Open();
            return 0;
        });
    }

    // Creates the room on the first member, joins the others, and opens every room screen.
    void OpenRoom(const std::string& roomName, const Net::RoomOptions& options,
                  std::vector<ClientT*> members) {
        ASSERT_TRUE(members[0]->room->CreateRoom(roomName, options));
        RunUntil([&] { return members[0]->CurrentRoom() != nullptr; }, 30);
        Open(*members[0]);
        for (std::size_t i = 1; i < members.size(); ++i)
            Join(*members[i], roomName);
    }

    // Humans on the first seats, the rest filled with bots by the master; returns once every
    // human's game runs.
    void StartRoom(std::vector<ClientT*> humans, const Net::RoomOptions& options) {
        CreateAndOpen(*humans[0], options);
        for (std::size_t i = 1; i < humans.size(); ++i)
            Join(*humans[i]);
        ClientT& master = *humans[0];
        ASSERT_TRUE(RunUntil(
            [&] {
                for (ClientT* c : humans)
                    if (c->In([] { return Core::RoomTable::Me() == nullptr; }))
                        return false;
                return true;
            },
            10));
        for (int i = static_cast<int>(humans.size()); i < options.maxPlayers; ++i) {
            const std::size_t seated = static_cast<std::size_t>(i) + 1;
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::RoomTable::Players().size(); }) >= seated - 1; },
                10));
            PressAddBot(master);
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::RoomTable::Players().size(); }) >= seated; },
                10));
        }
        ASSERT_TRUE(RunUntil([&] { return AllPlaying(humans); }, 10));
    }

    // The master adds one bot; waits until every client in the room sees it.
    void AddBot(ClientT& master) {
        const std::size_t before = master.In([] { return Core::RoomTable::Players().size(); });
        PressAddBot(master);
        ASSERT_TRUE(RunUntil(
            [&] {
                for (auto& c : clients)
                    if (c->CurrentRoom() != nullptr &&
                        c->In([] { return Core::RoomTable::Players().size(); }) <= before)
                        return false;
                return true;
            },
            10));
    }

    bool AllPlaying(const std::vector<ClientT*>& of) {
        for (ClientT* c : of)
            if (!c->In([] { return Core::RoomTable::Playing(); }))
                return false;
        return true;
    }

    // A tap on the middle of an object's rectangle, as the window would deliver it, and one
    // frame.
    void Tap(ClientT& client, Platform::GameObject* object) {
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
    void Tap(ClientT& client, Platform::Component* component) {
        ASSERT_NE(component, nullptr);
        Tap(client, &component->Owner());
    }

    // A tap at a control's position, which must be shown, and one frame.
    void Click(ClientT& client, Platform::Component* control) {
        ASSERT_NE(control, nullptr);
        client.In([&] {
            EXPECT_TRUE(control->Owner().ActiveInHierarchy()) << control->Owner().Name();
            Platform::Vec3 at = control->Owner().Transform().WorldPosition();
            Platform::Input::InjectClick(at.x, at.y);
            return 0;
        });
        Step();
    }

    void Key(ClientT& client, Platform::Key key) {
        client.In([&] {
            Platform::Input::InjectKeyDown(key);
            Platform::Input::InjectKeyUp(key);
            return 0;
        });
        Step();
    }

    // Text typed into whatever has the focus, and one frame.
    void Type(ClientT& client, const std::string& text) {
        client.In([&] {
            Platform::Input::InjectText(text);
            return 0;
        });
        Step();
    }

    // The first write a client heard that carries "step" = step and a state.
    static const Net::PropertySet* WriteOfStep(const ClientT& client, int step) {
        for (const auto& write : client.heard)
            if (StepOf(write) == step && write.contains("state"))
                return &write;
        return nullptr;
    }

    // When that write was heard; -1 when it was not.
    static double TimeOfStep(const ClientT& client, int step) {
        for (std::size_t i = 0; i < client.heard.size(); ++i)
            if (StepOf(client.heard[i]) == step && client.heard[i].contains("state"))
                return client.heardAt[i];
        return -1;
    }

  private:
    class Ear;

  public:
    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<ClientT>> clients;
    // What each client hears; cleared after the clients when a test starts afresh.
    std::vector<std::unique_ptr<Ear>> ears;
    // Runs after every client's frame and scripted move.
    std::function<void(ClientT&)> afterStep;
    double now = 0;

  protected:
    // Before the room client is made (the engine's settings store).
    virtual void PrepareEngine(ClientT& /*client*/) {}
    // The client's scenes, with its engine current: the room screen and the game's table.
    virtual void BuildScene(ClientT& client) = 0;
    // A scripted human's move after the client's frame.
    virtual void Drive(ClientT& /*client*/) {}

    void PressAddBot(ClientT& master) {
        master.In([&] {
            master.scene.AddBotButton->Press();
            return 0;
        });
    }

  private:
    // Records what a client hears; refusals fail the test where the setup says so.
    class Ear final : public Net::RoomListener {
      public:
        Ear(World& world, ClientT& client) : _world(world), _client(client) {}
        void OnPropertiesChanged(const Net::PropertySet& changed) override {
            _client.heard.push_back(changed);
            _client.heardAt.push_back(_world.now);
        }
        void OnLobbyJoined() override {
            _client.inLobby = true;
            ++_client.lobbyJoins;
        }
        void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override {
            if (_world._setup.failOnJoinRefused)
                ADD_FAILURE() << _client.name << " could not join: " << static_cast<int>(code)
                              << " " << message;
        }
        void OnError(Net::ErrorCode code, const std::string& message) override {
            // A write sent while the leave request is on its way is refused; that is harmless.
            if (_world._setup.failOnErrors && code != Net::ErrorCode::NotInRoom)
                ADD_FAILURE() << _client.name << " refused: " << static_cast<int>(code) << " "
                              << message;
        }

      private:
        World& _world;
        ClientT& _client;
    };

    WorldSetup _setup;
};

// A world as a test fixture.
template <class ClientT>
class Fixture : public ::testing::Test, public World<ClientT> {
  protected:
    explicit Fixture(const WorldSetup& setup) : World<ClientT>(setup) {}
};

}  // namespace TestWorld
