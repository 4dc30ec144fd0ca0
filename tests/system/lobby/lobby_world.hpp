#pragma once

// Clients in the one test world with the lobby and the room screen, each with its own
// settings. Tests drive them through injected pointer, key and text events.

#include <memory>
#include <string>

#include "app/scene/lobby_scene.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/screens.hpp"
#include "engine/memory_settings_store.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "games/game_base.hpp"
#include "support/test_world.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/loading_panel.hpp"

namespace LobbyWorld {

// A store whose values can be carried over to the next start of a client.
using StoredValues = Platform::MemorySettingsStore::Values;

class PresetStore : public Platform::MemorySettingsStore {
  public:
    explicit PresetStore(const StoredValues& values) { MutableValues() = values; }
};

struct Client : TestWorld::Client<Games::GameBase> {
    Client() { clearSceneOnExit = true; }

    App::RoomScene& roomScene = scene;
    App::LobbyScene lobbyScene;
    Platform::MemorySettingsStore* store = nullptr;

    Core::Lobby& Lobby() { return *lobbyScene.Lobby; }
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

// Initial properties of games whose own Props are not part of these tests.
inline Net::PropertySet TestGameProps() {
    return {{"step", 0}, {"state", 0}, {"current", 0}};
}

class Fixture : public TestWorld::Fixture<Client> {
  protected:
    Fixture()
        : TestWorld::Fixture<Client>({.networkSeed = 11, .randomBase = 500, .captureLog = true}) {}

    // A client started with the given settings; its lobby connects while it is built.
    Client& AddClient(const std::string& name, const StoredValues& stored = {},
                      bool waitForLobby = true) {
        _stored = stored;
        Client& client = World::AddClient(name, {.connect = false, .nickname = false});
        if (waitForLobby) {
            EXPECT_TRUE(RunUntil([&] { return client.lobbyJoins > 0; }, 5)) << name;
        }
        Step();
        return client;
    }

    void PrepareEngine(Client& client) override {
        auto store = std::make_unique<PresetStore>(_stored);
        client.store = store.get();
        client.engine->SetSettings(std::move(store));
    }

    void BuildScene(Client& client) override {
        Core::Sprites& sprites = App::RoomScene::PlaceholderSprites();
        sprites.Countries.push_back(App::LobbyScene::Named("Iceland"));
        sprites.BuildLookups();
        App::LobbyScene::RegisterGames();
        Core::GamePropsRegistry::Register(Core::GameName::Sdm, TestGameProps);
        Core::GamePropsRegistry::Register(Core::GameName::Tbl, TestGameProps);
        client.scene = App::RoomScene::Build();
        client.lobbyScene = App::LobbyScene::Build(client.scene.Screen);
    }

    using World::Type;
    // Taps the field, removes what it holds, types the text and ends editing with Enter.
    void Type(Client& client, Platform::InputField* field, const std::string& text) {
        Click(client, field);
        const std::size_t length = client.In([&] { return field->GetText().size(); });
        for (std::size_t i = 0; i < length; ++i)
            Key(client, Platform::Key::Backspace);
        if (!text.empty())
            World::Type(client, text);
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

  private:
    StoredValues _stored;
};

}  // namespace LobbyWorld
