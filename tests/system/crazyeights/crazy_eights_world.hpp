#pragma once

// Crazy Eights clients, each an engine with the room screen and the Crazy Eights table, offline
// or on the in-memory network against the real server core, all on one virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/image.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"
#include "games/crazyeights/states/state.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/suit_dialog.hpp"
#include "ui/timer.hpp"
#include "utils/g_random.hpp"

namespace CrazyEightsWorld {

using Games::CrazyEights::Game;
using Games::CrazyEights::States::State;
using Strings = Net::Value::Strings;

struct Client {
    std::string name;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    Game* game = nullptr;
    std::vector<Net::PropertySet> heard;  // every applied write, in order
    bool inLobby = false;

    ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            engine.reset();
        }
    }

    const Net::PropertySet& Props() const { return room->CurrentRoom()->properties; }

    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*engine);
        return f();
    }
};

class Ear : public Net::RoomListener {
  public:
    explicit Ear(Client& client) : _client(client) {}
    void OnPropertiesChanged(const Net::PropertySet& changed) override {
        _client.heard.push_back(changed);
    }
    void OnLobbyJoined() override { _client.inLobby = true; }

  private:
    Client& _client;
};

inline Strings Names(const Cards::CardStack* stack) {
    Strings names;
    if (stack != nullptr)
        for (const Cards::Card* card : stack->Cards)
            names.push_back(card->Owner().Name());
    return names;
}

inline int StateOf(const Net::PropertySet& write) {
    auto it = write.find("state");
    return it == write.end() ? -1 : it->second.AsInt();
}

inline int StepOf(const Net::PropertySet& write) {
    auto it = write.find("step");
    return it == write.end() ? -1 : it->second.AsInt();
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() : network({.seed = 5, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    // Online, a reconnect token given makes the client the earlier holder of that nickname.
    Client& AddClient(const std::string& name, bool offline, const std::string& token = {}) {
        auto& client = *clients.emplace_back(std::make_unique<Client>());
        client.name = name;
        Platform::Engine* engine = nullptr;
        client.engine = std::make_unique<Platform::Engine>();
        engine = client.engine.get();
        client.engine->LogSink().SetEcho(false);
        client.room = std::make_unique<Net::RoomClient>(
            [engine](std::function<void()> task) { engine->Post(std::move(task)); },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<Ear>(client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(300 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            auto& lobby = Core::LobbySelections::Current();
            lobby.UserName = name;
            lobby.AvatarName = "avatar1";
            lobby.CountryName = "si";
            App::RoomScene::PlaceholderSprites();
            client.scene = App::RoomScene::Build();
            client.game = client.scene.AddGame<Game>(Core::GameName::Cre, "CreTable");
            auto* suit = Platform::GameObject::Create("SuitImage", &client.game->Owner());
            suit->AddComponent<Platform::Image>()->SetRaycastTarget(false);
            suit->SetActive(false);
            client.game->SuitImage = suit->GetComponent<Platform::Image>();
            Platform::GameObject::Create("SuitDialog", client.scene.Canvas)
                ->AddComponent<UI::SuitDialog>();
            return 0;
        });
        client.room->SetNickname(name);
        if (!token.empty())
            client.room->SetReconnectToken(token);
        if (offline) {
            client.room->SetOfflineMode(true);
        } else {
            client.room->Connect("2");
            EXPECT_TRUE(RunUntil([&] { return client.inLobby; }, 30));
        }
        return client;
    }

    // A room with every seat taken: the seats named in `humans` by those clients, the others
    // by bots; the game properties on top of the initial ones.
    static Net::RoomOptions Room(int size, const std::vector<std::string>& humans,
                                 const Net::PropertySet& game = {}) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = true;
        options.properties = Games::CrazyEights::Props::Get();
        options.properties["game"] = static_cast<int>(Core::GameName::Cre);
        options.properties["speed"] = 0;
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

    void Open(Client& client) {
        client.In([&] {
            client.scene.Open();
            return 0;
        });
    }

    void CreateAndOpen(Client& client, const Net::RoomOptions& options) {
        ASSERT_TRUE(client.room->CreateRoom("r", options));
        ASSERT_TRUE(RunUntil([&] { return client.room->CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Join(Client& client) {
        ASSERT_TRUE(client.room->JoinRoom("r"));
        ASSERT_TRUE(RunUntil([&] { return client.room->CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Step(double dt = 1.0 / 30) {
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

    // The first applied write a client heard with this "step" and a "state".
    static const Net::PropertySet* WriteOfStep(const Client& client, int step) {
        for (const auto& write : client.heard)
            if (StepOf(write) == step && write.contains("state"))
                return &write;
        return nullptr;
    }

    // The local hand's cards that can be clicked (the playable ones), by name.
    static Strings Clickable(Client& client) {
        return client.In([] {
            Strings names;
            if (Core::Player* me = Core::Rum::Me())
                for (const Cards::Card* card : me->Hand->Cards)
                    if (card->Owner().GetComponent<Cards::Clickable>() != nullptr)
                        names.push_back(card->Owner().Name());
            return names;
        });
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<Ear>> ears;
    double now = 0;
};

}  // namespace CrazyEightsWorld
