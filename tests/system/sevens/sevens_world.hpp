#pragma once

// Sevens clients, each an engine with the room screen, on the in-memory network against the
// real server core (or offline), all on one virtual clock. Scripted humans play through the
// clicks a user makes; a client may hear the network later than the others.

#include <gtest/gtest.h>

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
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/button.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/props.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "rules/sevens/bot_rules.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/timer.hpp"
#include "utils/g_random.hpp"

namespace SevensWorld {

using Games::Sevens::Game;
using Strings = Net::Value::Strings;

struct Client {
    // Plays: answers its turns through clicks as a bot would; Holds: never acts.
    enum class Human { Plays, Holds };

    std::string name;
    double extraDelay = 0;
    Human human = Human::Plays;
    std::deque<std::pair<double, std::function<void()>>> delayed;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    Game* game = nullptr;
    // Every applied write this client heard, in order, with the virtual time it was heard.
    std::vector<Net::PropertySet> heard;
    std::vector<double> heardAt;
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

class Fixture : public ::testing::Test {
  protected:
    Fixture() : network({.seed = 17, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    class Ear : public Net::RoomListener {
      public:
        Ear(Fixture& world, Client& client) : _world(world), _client(client) {}
        void OnPropertiesChanged(const Net::PropertySet& changed) override {
            _client.heard.push_back(changed);
            _client.heardAt.push_back(_world.now);
        }
        void OnLobbyJoined() override { _client.inLobby = true; }
        void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override {
            ADD_FAILURE() << _client.name << " could not join: " << static_cast<int>(code) << " "
                          << message;
        }

      private:
        Fixture& _world;
        Client& _client;
    };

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
        ears.push_back(std::make_unique<Ear>(*this, client));
        client.room->AddListener(*ears.back());
        client.In([&] {
            Utils::GRandom::Instance() =
                Utils::SubtractiveRandom(static_cast<int32_t>(3000 + clients.size()));
            Net::CallbackComponent::InstallClient(client.room.get());
            auto& lobby = Core::LobbySelections::Current();
            lobby.UserName = name;
            lobby.AvatarName = "avatar1";
            lobby.CountryName = "si";
            App::RoomScene::PlaceholderSprites();
            client.scene = App::RoomScene::Build();
            client.game = client.scene.AddGame<Game>(Core::GameName::Sdm, "SdmTable");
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
        options.properties = Games::Sevens::Props::Get();
        options.properties["game"] = static_cast<int>(Core::GameName::Sdm);
        options.properties["speed"] = speed;
        return options;
    }

    // A room in the middle of a game: the seats named in `humans` by their client's name,
    // the others bots; seat s has 10 * s points.
    static Net::RoomOptions Resumed(int size, int state, int step, const Net::PropertySet& game,
                                    const std::vector<std::string>& humans = {"a"}, int speed = 0) {
        Net::RoomOptions options = Options(size, speed);
        for (const auto& [key, value] : game)
            options.properties[key] = value;
        options.properties["state"] = state;
        options.properties["step"] = step;
        for (int seat = 0; seat < size; ++seat) {
            const auto s = static_cast<size_t>(seat);
            options.properties[Core::Player::PropId(seat)] = s < humans.size() ? humans[s] : "-1";
            options.properties[Core::Player::PropName(seat)] = "p" + std::to_string(seat);
            options.properties[Core::Player::PropPoints(seat)] = 10 * seat;
        }
        return options;
    }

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

    // A scripted human on turn chooses as the computer player would and clicks the card, or
    // the surrender button when the leader has nothing of the rank led.
    static void Drive(Client& client) {
        if (client.human != Client::Human::Plays)
            return;
        client.In([&] {
            Game& game = *client.game;
            Core::Player* me = Core::Rum::Me();
            if (me == nullptr || game.CurrentPlayer != me || !game.InPlay || !game.Timer ||
                !game.Timer->Running() || me->Hand->Cards.empty())
                return 0;
            const auto hand = Game::ToRuleCards(me->Hand->Cards);
            const auto board = Game::ToRuleCards(game.Board->Cards);
            if (game.AltActionButton->Owner().ActiveSelf()) {
                const auto move =
                    Rules::Sevens::BotRules::GetBotLeaderMove(hand, board, [] { return 0.9; });
                if (move)
                    ClickOf(me->Hand->Cards[*move])->OnClickCb();
                else
                    game.AltActionButton->Press();
                return 0;
            }
            const size_t index =
                Rules::Sevens::BotRules::GetBotPlay(hand, board, game.FirstPlayer->Seat, me->Seat,
                                                    static_cast<int>(Core::Rum::Players().size()));
            ClickOf(me->Hand->Cards[index])->OnClickCb();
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

    // The first write a client heard that carries "step" = step and a state.
    static const Net::PropertySet* WriteOfStep(const Client& client, int step) {
        for (const auto& write : client.heard) {
            auto it = write.find("step");
            if (it != write.end() && it->second.AsInt() == step && write.contains("state"))
                return &write;
        }
        return nullptr;
    }

    // When that write was heard.
    static double TimeOfStep(const Client& client, int step) {
        for (size_t i = 0; i < client.heard.size(); ++i) {
            auto it = client.heard[i].find("step");
            if (it != client.heard[i].end() && it->second.AsInt() == step &&
                client.heard[i].contains("state"))
                return client.heardAt[i];
        }
        return -1;
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<Ear>> ears;
    std::function<void(Client&)> afterStep;
    double now = 0;
};

}  // namespace SevensWorld
