#pragma once

// Tablanet clients, each an engine with the room screen, on the in-memory network against the
// real server core (or offline), all on one virtual clock. Scripted humans play through the
// same clicks a user makes; a client may hear the network later than the others.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "cards/clickable.hpp"
#include "core/lobby_selections.hpp"
#include "engine/engine.hpp"
#include "engine/log_sink.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/props.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "rules/tablanet/bot_rules.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/timer.hpp"
#include "utils/g_random.hpp"

namespace TablanetWorld {

using Games::Tablanet::Game;

struct Client {
    enum class Human { Plays, TimesOut, Holds };

    std::string name;
    double extraDelay = 0;
    Human human = Human::Plays;
    std::deque<std::pair<double, std::function<void()>>> delayed;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    Game* game = nullptr;
    // Every applied write this client heard, in order.
    std::vector<Net::PropertySet> heard;
    bool inLobby = false;

    ~Client() {
        if (engine) {
            Platform::EngineScope scope(*engine);
            engine.reset();
        }
    }

    const Net::Room* CurrentRoom() const { return room->CurrentRoom(); }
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
    void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override {
        ADD_FAILURE() << _client.name << " could not join: " << static_cast<int>(code) << " "
                      << message;
    }

  private:
    Client& _client;
};

// The names of a pile as this client holds it.
inline Net::Value::Strings Names(const Cards::CardStack* stack) {
    Net::Value::Strings names;
    if (stack != nullptr)
        for (const Cards::Card* card : stack->Cards)
            names.push_back(card->Owner().Name());
    return names;
}

inline Cards::Clickable* ClickOf(Cards::Card* card) {
    return card ? card->Owner().GetComponent<Cards::Clickable>() : nullptr;
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() : network({.seed = 11, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    Client& AddClient(const std::string& name, double extraDelay = 0, bool offline = false) {
        auto& client = *clients.emplace_back(std::make_unique<Client>());
        client.name = name;
        client.extraDelay = extraDelay;
        Client* self = &client;
        client.engine = std::make_unique<Platform::Engine>();
        client.engine->LogSink().SetEcho(false);
        client.room = std::make_unique<Net::RoomClient>(
            [this, self](std::function<void()> task) {
                self->delayed.emplace_back(network.Now() + self->extraDelay, std::move(task));
            },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<Ear>(client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(2000 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            auto& lobby = Core::LobbySelections::Current();
            lobby.UserName = name;
            lobby.AvatarName = "avatar1";
            lobby.CountryName = "si";
            App::RoomScene::PlaceholderSprites();
            client.scene = App::RoomScene::Build();
            client.game = client.scene.AddGame<Game>(Core::GameName::Tbl, "TblTable");
            UI::RegisterDialogTemplates();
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

    static Net::RoomOptions Options(int size, int speed = 0) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = true;
        options.properties = Games::Tablanet::Props::Get();
        options.properties["game"] = static_cast<int>(Core::GameName::Tbl);
        options.properties["speed"] = speed;
        return options;
    }

    // A room created on `client` with these properties (seats included) and opened.
    void CreateAndOpen(Client& client, const Net::RoomOptions& options) {
        ASSERT_TRUE(client.room->CreateRoom("r", options));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Join(Client& client) {
        ASSERT_TRUE(client.room->JoinRoom("r"));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Open(Client& client) {
        client.In([&] {
            client.scene.Open();
            return 0;
        });
    }

    // Humans on the first seats, the rest filled with bots by the master; returns once every
    // human's game runs.
    void StartRoom(std::vector<Client*> humans, int size, int speed = 0) {
        CreateAndOpen(*humans[0], Options(size, speed));
        for (size_t i = 1; i < humans.size(); ++i)
            Join(*humans[i]);
        Client& master = *humans[0];
        ASSERT_TRUE(RunUntil(
            [&] {
                for (Client* c : humans)
                    if (c->In([] { return Core::Rum::Me() == nullptr; }))
                        return false;
                return true;
            },
            10));
        for (int i = static_cast<int>(humans.size()); i < size; ++i) {
            const size_t seated = static_cast<size_t>(i) + 1;
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::Rum::Players().size(); }) >= seated - 1; },
                10));
            master.In([&] {
                master.scene.AddBotButton->Press();
                return 0;
            });
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::Rum::Players().size(); }) >= seated; },
                10));
        }
        ASSERT_TRUE(RunUntil([&] { return AllPlaying(humans); }, 10));
    }

    bool AllPlaying(const std::vector<Client*>& of) {
        for (Client* c : of)
            if (!c->In([] { return Core::Rum::Playing(); }))
                return false;
        return true;
    }

    // A scripted human on turn moves as the computer player would, through the clicks a user
    // makes: the board cards to capture, then the hand card.
    static void Drive(Client& client) {
        if (client.human != Client::Human::Plays)
            return;
        client.In([&] {
            Game& game = *client.game;
            Core::Player* me = Core::Rum::Me();
            if (me == nullptr || game.CurrentPlayer != me || !game.InPlay || !game.Timer ||
                !game.Timer->Running() || me->Hand->Cards.empty())
                return 0;
            auto hand = me->Hand->Cards;
            auto board = game.Board->Cards;
            const auto take = Rules::Tablanet::BotRules::GetBotTakeMove(Game::ToRuleCards(hand),
                                                                        Game::ToRuleCards(board));
            Cards::Card* played = nullptr;
            if (take) {
                for (size_t index : take->boardIndices)
                    ClickOf(board[index])->OnClickCb();
                played = hand[take->handIndex];
            } else {
                played = hand[Rules::Tablanet::BotRules::GetBotGiveMove(Game::ToRuleCards(hand))];
            }
            ClickOf(played)->OnClickCb();
            return 0;
        });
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
            Drive(*client);
            if (afterStep)
                afterStep(*client);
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
    std::function<void(Client&)> afterStep;
    double now = 0;
};

}  // namespace TablanetWorld
