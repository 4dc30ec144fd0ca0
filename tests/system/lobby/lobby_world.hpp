#pragma once

// Clients with the lobby and the room screen, each an engine with its own settings, on the
// in-memory network against the real server core, all on one virtual clock. Tests drive them
// through injected pointer, key and text events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/lobby_scene.hpp"
#include "app/scene/room_scene.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/lobby_selections.hpp"
#include "core/rum.hpp"
#include "core/screens.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/memory_settings_store.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/loading_panel.hpp"
#include "utils/g_random.hpp"

namespace LobbyWorld {

// A store whose values can be carried over to the next start of a client.
using StoredValues = Platform::MemorySettingsStore::Values;

class PresetStore : public Platform::MemorySettingsStore {
  public:
    explicit PresetStore(const StoredValues& values) { MutableValues() = values; }
};

struct Client {
    std::string name;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene roomScene;
    App::LobbyScene lobbyScene;
    Platform::MemorySettingsStore* store = nullptr;
    int lobbyJoins = 0;

    ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            engine->GetScene().DestroyAll();
            engine->RunFrame(0);
            engine.reset();
        }
    }

    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*engine);
        return f();
    }

    Core::Lobby& Lobby() { return *lobbyScene.Lobby; }
    const Net::Room* CurrentRoom() const { return room->CurrentRoom(); }
    bool InLobbyScreen() { return lobbyScene.Screen->ActiveSelf(); }
    bool InRoomScreen() { return roomScene.Screen->ActiveSelf(); }
    const StoredValues& Stored() const { return store->All(); }
    bool LoadingShown() {
        return In([] {
            UI::LoadingPanel* panel = UI::DialogTemplates::LoadingPanel();
            return panel != nullptr && panel->IsShown();
        });
    }
};

class Hears : public Net::RoomListener {
  public:
    explicit Hears(Client& client) : _client(client) {}
    void OnLobbyJoined() override { ++_client.lobbyJoins; }

  private:
    Client& _client;
};

// Initial properties of games whose own Props are not part of these tests.
inline Net::PropertySet TestGameProps() {
    return {{"step", 0}, {"state", 0}, {"current", 0}};
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() : network({.seed = 11, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    // A client started with the given settings; it connects while the lobby is built.
    Client& AddClient(const std::string& name, const StoredValues& stored = {},
                      bool waitForLobby = true) {
        auto& client = *clients.emplace_back(std::make_unique<Client>());
        client.name = name;
        client.engine = std::make_unique<Platform::Engine>();
        auto store = std::make_unique<PresetStore>(stored);
        client.store = store.get();
        client.engine->SetSettings(std::move(store));
        client.engine->LogSink().SetEcho(false);
        client.engine->LogSink().Capture(true);
        Platform::Engine* engine = client.engine.get();
        client.room = std::make_unique<Net::RoomClient>(
            [engine](std::function<void()> task) { engine->Post(std::move(task)); },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        hears.push_back(std::make_unique<Hears>(client));
        client.room->AddListener(*hears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(500 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            Core::Sprites& sprites = App::RoomScene::PlaceholderSprites();
            sprites.Countries.push_back(App::LobbyScene::Named("Iceland"));
            sprites.BuildLookups();
            App::LobbyScene::RegisterGames();
            Core::GamePropsRegistry::Register(Core::GameName::Sdm, TestGameProps);
            Core::GamePropsRegistry::Register(Core::GameName::Tbl, TestGameProps);
            client.roomScene = App::RoomScene::Build();
            client.lobbyScene = App::LobbyScene::Build(client.roomScene.Screen);
            return 0;
        });
        if (waitForLobby) {
            EXPECT_TRUE(RunUntil([&] { return client.lobbyJoins > 0; }, 5)) << name;
        }
        Step();
        return client;
    }

    // One frame on every client at the same virtual time.
    void Step(double dt = 1.0 / 60) {
        now += dt;
        network.AdvanceTo(now);
        for (auto& client : clients)
            client->engine->RunFrameUntil(now);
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

    // A tap on the middle of a control, as the window would deliver it.
    void Click(Client& client, Platform::Component* control) {
        ASSERT_NE(control, nullptr);
        client.In([&] {
            EXPECT_TRUE(control->Owner().ActiveInHierarchy()) << control->Owner().Name();
            Platform::Vec3 at = control->Owner().Transform().WorldPosition();
            Platform::Input::InjectClick(at.x, at.y);
            return 0;
        });
        Step();
    }

    void Key(Client& client, Platform::Key key) {
        client.In([&] {
            Platform::Input::InjectKeyDown(key);
            Platform::Input::InjectKeyUp(key);
            return 0;
        });
        Step();
    }

    // Taps the field, removes what it holds, types the text and ends editing with Enter.
    void Type(Client& client, Platform::InputField* field, const std::string& text) {
        Click(client, field);
        const std::size_t length = client.In([&] { return field->GetText().size(); });
        for (std::size_t i = 0; i < length; ++i)
            Key(client, Platform::Key::Backspace);
        if (!text.empty()) {
            client.In([&] {
                Platform::Input::InjectText(text);
                return 0;
            });
            Step();
        }
        Key(client, Platform::Key::Enter);
    }

    void CreatePrivateRoom(Client& client, const std::string& roomName) {
        Core::Lobby& lobby = client.Lobby();
        Click(client, lobby.CreateRoomButton);
        if (client.In([&] { return lobby.CreatePublicRoomToggle->IsOn(); }))
            Click(client, lobby.CreatePublicRoomToggle);
        Type(client, lobby.CreatePrivateRoomInputField, roomName);
        Click(client, lobby.CreateRoomButton2);
    }

    void JoinByName(Client& client, const std::string& roomName) {
        Core::Lobby& lobby = client.Lobby();
        Click(client, lobby.JoinRoomButton);
        Type(client, lobby.JoinRoomNameInputField, roomName);
        Click(client, lobby.JoinRoomButton2);
    }

    bool InRoom(Client& client) {
        return RunUntil([&] { return client.CurrentRoom() != nullptr && client.InRoomScreen(); },
                        5);
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<Hears>> hears;
    double now = 0;
};

}  // namespace LobbyWorld
