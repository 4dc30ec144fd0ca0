#pragma once

// Clients of one shedding or drawing game, each an engine with the room screen, on the
// in-memory network against the real server core, all on one virtual clock. A scripted human
// plays through the handlers a user's click reaches: the first clickable card of the hand (or of
// the deck and board), else the alternative button, and the first suit in the suit dialog.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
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
#include "engine/game_object.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/suit_dialog.hpp"
#include "utils/g_random.hpp"

namespace CardGameWorld {

using Strings = Net::Value::Strings;

template <class TGame>
struct Client {
    enum class Human { Plays, Holds };

    std::string name;
    Human human = Human::Plays;
    std::deque<std::function<void()>> posted;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> room;
    std::unique_ptr<Platform::Engine> engine;
    App::RoomScene scene;
    TGame* game = nullptr;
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

template <class TGame>
class Ear : public Net::RoomListener {
  public:
    explicit Ear(Client<TGame>& client) : _client(client) {}
    void OnPropertiesChanged(const Net::PropertySet& changed) override {
        _client.heard.push_back(changed);
    }
    void OnLobbyJoined() override { _client.inLobby = true; }

  private:
    Client<TGame>& _client;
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

// Every pile key of a table with `players` seats.
inline std::vector<std::string> PileKeys(int players) {
    std::vector<std::string> keys = {"Deck", "Board"};
    for (int s = 0; s < players; ++s)
        keys.push_back("Hand" + std::to_string(s));
    return keys;
}

// The cards of the piles in `props`, counted; every card of a 52-card deck should be there once.
inline std::map<std::string, int> CardCount(const Net::PropertySet& props, int players) {
    std::map<std::string, int> seen;
    for (const std::string& key : PileKeys(players)) {
        auto it = props.find(key);
        if (it != props.end() && it->second.Kind() == Net::ValueKind::StringArray)
            for (const std::string& card : it->second.AsStrings())
                ++seen[card];
    }
    return seen;
}

template <class TGame>
class Fixture : public ::testing::Test {
  protected:
    using ClientT = Client<TGame>;

    Fixture() : network({.seed = 11, .minLatency = 0.01, .maxLatency = 0.05, .limits = {}}) {}
    ~Fixture() override { clients.clear(); }

    // The game's table and extras on a client's room screen.
    virtual TGame* AddGame(App::RoomScene& scene) = 0;
    virtual Net::PropertySet InitialProps() = 0;
    virtual Core::GameName Name() = 0;

    ClientT& AddClient(const std::string& name) {
        auto& client = *clients.emplace_back(std::make_unique<ClientT>());
        client.name = name;
        ClientT* self = &client;
        client.engine = std::make_unique<Platform::Engine>();
        client.engine->LogSink().SetEcho(false);
        client.room = std::make_unique<Net::RoomClient>(
            [self](std::function<void()> task) { self->posted.push_back(std::move(task)); },
            [this](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        ears.push_back(std::make_unique<Ear<TGame>>(client));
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
            client.game = AddGame(client.scene);
            UI::RegisterDialogTemplates();
            return 0;
        });
        client.room->SetNickname(name);
        client.room->Connect("2");
        EXPECT_TRUE(RunUntil([&] { return client.inLobby; }, 30));
        return client;
    }

    Net::RoomOptions Options(int size) {
        Net::RoomOptions options;
        options.maxPlayers = size;
        options.visible = true;
        options.properties = InitialProps();
        options.properties["game"] = static_cast<int>(Name());
        options.properties["speed"] = 0;
        return options;
    }

    // A room resumed in the middle of a game: seat 0 is the client named "a", the other seats
    // bots (or the clients named in `humans` by seat).
    Net::RoomOptions Resumed(int size, int state, int step, const Net::PropertySet& game,
                             const std::map<int, std::string>& humans = {{0, "a"}}) {
        Net::RoomOptions options = Options(size);
        for (const auto& [key, value] : game)
            options.properties[key] = value;
        options.properties["state"] = state;
        options.properties["step"] = step;
        for (int seat = 0; seat < size; ++seat) {
            auto human = humans.find(seat);
            options.properties[Core::Player::PropId(seat)] =
                human != humans.end() ? human->second : "-1";
            options.properties[Core::Player::PropName(seat)] = "p" + std::to_string(seat);
            options.properties[Core::Player::PropPoints(seat)] = 10 * seat;
        }
        return options;
    }

    void CreateAndOpen(ClientT& client, const Net::RoomOptions& options) {
        ASSERT_TRUE(client.room->CreateRoom("r", options));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Join(ClientT& client) {
        ASSERT_TRUE(client.room->JoinRoom("r"));
        ASSERT_TRUE(RunUntil([&] { return client.CurrentRoom() != nullptr; }, 30));
        Open(client);
    }

    void Open(ClientT& client) {
        client.In([&] {
            client.scene.Open();
            return 0;
        });
    }

    // A new room: humans on the first seats, the rest filled with bots by the master.
    void StartRoom(std::vector<ClientT*> humans, int size) {
        CreateAndOpen(*humans[0], Options(size));
        for (size_t i = 1; i < humans.size(); ++i)
            Join(*humans[i]);
        ClientT& master = *humans[0];
        ASSERT_TRUE(RunUntil(
            [&] {
                return master.In([] { return Core::Rum::SeatsAvailable().size(); }) ==
                       static_cast<size_t>(size) - humans.size();
            },
            10));
        for (size_t seated = humans.size(); seated < static_cast<size_t>(size); ++seated) {
            master.In([&] {
                master.scene.AddBotButton->Press();
                return 0;
            });
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::Rum::Players().size(); }) > seated; },
                10));
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                for (ClientT* c : humans)
                    if (!c->In([] { return Core::Rum::Playing(); }))
                        return false;
                return true;
            },
            10));
    }

    // A scripted human answers the suit dialog, else clicks the first clickable card it may
    // take or lay, else the alternative button.
    static void Drive(ClientT& client) {
        if (client.human != ClientT::Human::Plays)
            return;
        client.In([&] {
            if (UI::SuitDialog* dialog = UI::SuitDialog::Existing(); dialog && dialog->IsShown()) {
                dialog->ButtonOf(Cards::CardSuit::Heart)->Press();
                return 0;
            }
            Core::Player* me = Core::Rum::Me();
            TGame& game = *client.game;
            if (me == nullptr || me->Hand == nullptr || game.CurrentPlayer != me)
                return 0;
            for (const Cards::CardStack* pile : {me->Hand, game.Deck, game.Board})
                for (Cards::Card* card : pile->Cards)
                    if (auto* click = card->Owner().GetComponent<Cards::Clickable>()) {
                        auto cb = click->OnClickCb;
                        cb();
                        return 0;
                    }
            if (game.AltActionButton && game.AltActionButton->Owner().ActiveInHierarchy())
                game.AltActionButton->Press();
            return 0;
        });
    }

    void Step(double dt = 1.0 / 30) {
        now += dt;
        network.AdvanceTo(now);
        for (auto& client : clients) {
            while (!client->posted.empty()) {
                client->engine->Post(std::move(client->posted.front()));
                client->posted.pop_front();
            }
            client->engine->RunFrameUntil(now);
            Drive(*client);
        }
    }

    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double dt = 1.0 / 30) {
        const double end = now + maxSeconds;
        while (!done()) {
            if (now >= end)
                return false;
            Step(dt);
        }
        return true;
    }

    void RunFor(double seconds) {
        const double end = now + seconds;
        while (now < end)
            Step();
    }

    // The first write this client heard that carries "step" = step and a state.
    static const Net::PropertySet* WriteOfStep(const ClientT& client, int step) {
        for (const auto& write : client.heard) {
            auto it = write.find("step");
            if (it != write.end() && it->second.AsInt() == step && write.contains("state"))
                return &write;
        }
        return nullptr;
    }

    Net::InMemoryNetwork network;
    std::vector<std::unique_ptr<ClientT>> clients;
    std::vector<std::unique_ptr<Ear<TGame>>> ears;
    double now = 0;
};

}  // namespace CardGameWorld
