#include "sim/simulation.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cards/card_time.hpp"
#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/button.hpp"
#include "games/game_base.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "net/protocol.hpp"
#include "net/room.hpp"
#include "sim/chaos.hpp"
#include "sim/desync_checker.hpp"
#include "sim/resend_tap.hpp"
#include "sim/scripted_user.hpp"
#include "sim/sim_client.hpp"
#include "sim/write_tap.hpp"
#include "ui/suit_dialog.hpp"
#include "utils/g_random.hpp"

namespace Sim {

namespace {

constexpr const char* kRoomName = "sim";

// Waiting for a move with nothing queued: piles and fields must equal the room's.
bool Settled(const Games::GameBase& game) {
    return game.InPlay && game.BufferedStatesQueue.empty();
}

// A room's properties without "step", hashed as they stand (keys, kinds and values in order).
std::size_t PositionHash(const Net::PropertySet& props) {
    std::size_t hash = 0xcbf29ce484222325ull;
    auto mix = [&](std::size_t value) { hash = (hash ^ value) * 0x100000001b3ull + (hash >> 29); };
    // Keys and card names are a few bytes: hashed in place, no call per text.
    auto text = [](std::string_view s) {
        std::size_t h = s.size();
        for (char c : s)
            h = h * 131 + static_cast<unsigned char>(c);
        return h;
    };
    for (const auto& [key, value] : props) {
        if (key == "step")
            continue;
        mix(text(key));
        mix(static_cast<std::size_t>(value.Kind()));
        switch (value.Kind()) {
            case Net::ValueKind::Nothing:
                break;
            case Net::ValueKind::Int:
                mix(static_cast<std::size_t>(static_cast<std::uint32_t>(value.AsInt())));
                break;
            case Net::ValueKind::Bool:
                mix(value.AsBool() ? 1 : 0);
                break;
            case Net::ValueKind::String:
                mix(text(value.AsString()));
                break;
            case Net::ValueKind::StringArray:
                mix(value.AsStrings().size());
                for (const std::string& s : value.AsStrings())
                    mix(text(s));
                break;
        }
    }
    return hash;
}

// Spreads one run seed into independent seeds per generator.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Hears an offline room's writes: the offline service applies each inside the call and tells
// every listener, this one first.
class OfflineTap : public Net::RoomListener {
  public:
    explicit OfflineTap(std::function<void(int, const Net::PropertySet&)> applied)
        : _applied(std::move(applied)) {}
    void OnPropertiesChanged(const Net::PropertySet& changed) override { _applied(1, changed); }

  private:
    std::function<void(int, const Net::PropertySet&)> _applied;
};

}  // namespace

Simulation::Simulation(const SimOptions& options, const SimGameTable::Entry& game,
                       std::ostream& log)
    : _options(options),
      _game(game),
      _log(log),
      _pileKeys(DesyncChecker::CardPileKeys(game, options.players)) {
    if (_options.clients > 1) {
        Net::InMemoryNetwork::Settings settings;
        settings.seed = Mix(_options.seed, 0);
        settings.minLatency = _options.latencyMinMs / 1000.0;
        settings.maxLatency = _options.latencyMaxMs / 1000.0;
        _network = std::make_unique<Net::InMemoryNetwork>(settings);
        if (_options.chaos) {
            _chaos = std::make_unique<Chaos>(*_options.chaos, *_network, _clients, kRoomName, _log);
            _chaos->Prepare(_network->Server());
        }
    }
}

Simulation::~Simulation() {
    // Engines first (their components unregister from the room clients), then the network.
    _clients.clear();
    _offlineTap.reset();
    _chaos.reset();
}

SimClient& Simulation::AddClient(int index) {
    auto& client = *_clients.emplace_back(std::make_unique<SimClient>());
    client.Index = index;
    client.Nickname = "sim" + std::to_string(index);
    client.Remi.Seed(Mix(_options.seed, 200 + static_cast<std::uint64_t>(index)));
    client.Engine = std::make_unique<Platform::Engine>();
    client.Engine->LogSink().SetEcho(false);
    client.Engine->LogSink().Capture(false);
    Platform::Engine* engine = client.Engine.get();
    const bool tapped = index == 0;
    client.Room = std::make_unique<Net::RoomClient>(
        [engine](std::function<void()> task) { engine->Post(std::move(task)); },
        [this, tapped,
         &client](const Net::Dispatcher& dispatcher) -> std::unique_ptr<Net::ClientTransport> {
            std::unique_ptr<Net::ClientTransport> transport = std::make_unique<ResendTap>(
                _network->CreateTransport(dispatcher), client.LastGuardedWrite, client.SendRaw);
            client.Connection = _network->LastConnection();
            if (!tapped)
                return transport;
            auto tap = std::make_unique<WriteTap>(
                std::move(transport),
                [this](int actor, const Net::PropertySet& props) { OnApplied(actor, props); });
            // Back in the room after a restart: the room is what the server restored.
            tap->SetEntered([this](const Net::PropertySet& props) {
                if (_truth && _chaos)
                    _truth->Reset(props);
            });
            return tap;
        });
    if (_options.clients == 1) {
        _offlineTap = std::make_unique<OfflineTap>(
            [this](int actor, const Net::PropertySet& props) { OnApplied(actor, props); });
        client.Room->AddListener(*_offlineTap);
    }
    client.Room->AddListener(client);
    client.Room->SetNickname(client.Nickname);
    client.In([&] {
        Utils::GRandom::Instance() = Utils::SubtractiveRandom(
            static_cast<int32_t>(Mix(_options.seed, 100 + index) & 0x7fffffff));
        Net::CallbackComponent::InstallClient(client.Room.get());
        // Offline, the one client's states run in turn whatever a move takes. Online, when a
        // client's cards land decides when its writes meet the network's delays.
        Cards::CardTime::SetUnwatched(_options.clients == 1);
        auto& lobby = Core::LobbySelections::Current();
        lobby.UserName = "User" + std::to_string(index);
        lobby.AvatarName = "avatar" + std::to_string(index);
        lobby.CountryName = "si";
        App::RoomScene::PlaceholderSprites();
        client.Scene = App::RoomScene::Build();
        client.Game = _game.addTo(client.Scene);
        return 0;
    });
    return client;
}

// Every actor decides from the room and what its client remembers of the game (bots,
// scripted humans, the timer), so a game whose whole room, "step" aside, comes back after a
// state write with every client remembering the same goes round for ever.
void Simulation::NotePosition(const Net::PropertySet& props) {
    auto state = props.find("state");
    if (state == props.end() || state->second.Kind() != Net::ValueKind::Int)
        return;
    if (state->second.AsInt() == 0) {  // a game's first state: a new game
        _positions.clear();
        return;
    }
    if (_result.endless)
        return;
    const Net::PropertySet& position = _truth->Properties();
    const int step = Games::GameBase::GetInt(position, "step", 0);
    std::size_t hash = PositionHash(position);
    if (_game.memory)
        for (const auto& client : _clients)
            if (client->Game != nullptr)
                hash = hash * 0x9E3779B97F4A7C15ull + _game.memory(*client->Game);
    auto [it, fresh] = _positions.emplace(hash, step);
    if (!fresh)
        _result.endless = std::make_pair(it->second, step);
}

// Points are awarded in the guarded write of a game's end (or reset to 0 as a seat is taken):
// any other change counts a game's points twice or not at all.
void Simulation::CheckPoints(const Net::PropertySet& props) {
    const bool end = Games::GameBase::GetInt(props, "state", -1) == 0;
    for (int seat = 0; seat < _options.players; ++seat) {
        auto points = props.find(Core::Player::PropPoints(seat));
        if (points == props.end() || end || props.count(Core::Player::PropId(seat)) != 0)
            continue;
        ++_result.pointsErrors;
        _log << "points of seat " << seat << " written outside a game's end at write "
             << _truth->Writes() << '\n';
    }
}

int Simulation::GamesEnded() const {
    // With chaos, clients leave and come back and miss ends: the room's writes count.
    return _chaos ? _endWrites : GamesEndedByAll();
}

void Simulation::OnApplied(int actor, const Net::PropertySet& props) {
    if (!_truth)
        return;
    _lastWriteAt = _now;
    _truth->Applied(actor, props);
    if (Games::GameBase::GetInt(props, "state", -1) == 0 &&
        Games::GameBase::GetInt(props, "step", 0) > 1)
        ++_endWrites;
    CheckPoints(props);
    NotePosition(props);
    bool piles = false;
    for (const std::string& key : _pileKeys)
        piles = piles || props.count(key) != 0;
    if (!piles)
        return;
    std::string what;
    const int lost =
        DesyncChecker::LostCards(_truth->Properties(), _pileKeys, _game.deckSize, what);
    if (lost > 0) {
        _result.lostCards += lost;
        _log << "lost cards after write " << _truth->Writes() << ": " << what << '\n';
    }
}

void Simulation::Step() {
    if (_chaos && _truth)
        _chaos->Tick(_now, _truth->Properties());
    // One frame, or a jump to the next deadline when no engine needs every frame (its routines
    // sleep on deadlines or signals only) and nothing is in flight before it.
    double next = _now + FrameTime;
    std::optional<double> deadline;
    bool idle = true;
    auto earliest = [&](std::optional<double> at) {
        if (at && (!deadline || *at < *deadline))
            deadline = at;
    };
    for (auto& client : _clients) {
        if (_chaos && _chaos->Frozen(*client))
            continue;
        if (client->Engine->NeedsEveryFrame()) {
            idle = false;
            break;
        }
        earliest(client->Engine->NextDeadline());
    }
    if (idle && _network)
        earliest(_network->NextDue());
    if (idle && deadline && *deadline > next)
        next = *deadline;
    _now = next;
    if (_network)
        _network->AdvanceTo(_now);
    for (auto& client : _clients)
        if (!_chaos || !_chaos->Frozen(*client))
            client->Engine->RunFrameUntil(_now);
    AfterStep();
}

bool Simulation::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = _now + maxSeconds;
    while (!done()) {
        if (_now >= end)
            return false;
        Step();
    }
    return true;
}

void Simulation::AfterStep() {
    if (!_truth)
        return;
    for (auto& client : _clients) {
        if (_options.humans == SimOptions::Humans::None)
            break;
        if (_chaos && _chaos->Frozen(*client))
            continue;
        const bool seatedHuman = client->In([] { return Core::RoomTable::Playing(); });
        if (seatedHuman)
            ScriptedUser::Act(
                *client,
                _chaos ? _chaos->Clicks(*client) : _options.humans == SimOptions::Humans::Auto,
                _chaos ? _chaos->Variety(*client) : nullptr);
    }
    CheckClients();
    // Under chaos a table may wait longer (a seat's grace, a frozen client): the stuck check
    // of the run takes the place of this one.
    if (!_chaos)
        CheckStall();
}

// A table that waits for a move gets one within the turn time plus the bot pause: the bot's
// pause, or the human's timer, or the human's own click. Only a suit being named by a human
// who chose the card may take longer. Measured from when every client waits for the move, so
// that card moves and the network's delay do not count.
void Simulation::CheckStall() {
    bool waiting = !_clients.empty();
    double limit = 0;
    for (auto& client : _clients) {
        if (client->Game == nullptr || !client->Game->IsActiveAndEnabled()) {
            waiting = false;
            break;
        }
        const bool settled = client->In([&] {
            const UI::SuitDialog* dialog = UI::SuitDialog::Existing();
            limit = std::max(limit, client->Game->TurnTime + double(Core::RoomTable::BotTime()));
            return Settled(*client->Game) && (dialog == nullptr || !dialog->IsShown());
        });
        if (!settled) {
            waiting = false;
            break;
        }
    }
    if (!waiting) {
        _waitingSince.reset();
        return;
    }
    const double since = std::max(_waitingSince.value_or(_now), _lastWriteAt);
    _waitingSince = since;
    // A frame of slack each way, and the latency of a write on its way to the room.
    const double slack = 2 * FrameTime + _options.latencyMaxMs / 1000.0;
    if (_now - since <= limit + slack || _result.stall)
        return;
    _result.stall = Games::GameBase::GetInt(_truth->Properties(), "step", 0);
    _log << "stall: no write for " << _now - since << " s at step " << *_result.stall
         << " (the turn time plus the bot pause is " << limit << " s)\n";
}

void Simulation::CheckClients() {
    for (auto& client : _clients) {
        if (client->Game == nullptr || !client->Game->IsActiveAndEnabled())
            continue;
        const bool settled = client->In([&] { return Settled(*client->Game); });
        if (!settled)
            continue;
        const Net::Room* room = client->CurrentRoom();
        const int step = room ? Games::GameBase::GetInt(room->properties, "step", -1) : -1;
        if (step == client->CheckedStep)
            continue;
        const Net::PropertySet* truth = _truth->AtStep(step);
        if (truth == nullptr)
            continue;  // the server's stream has not reached that step yet, or it is gone
        client->CheckedStep = step;
        if (auto mismatch = DesyncChecker::Compare(*client, _game, *truth, _options.players)) {
            ++_result.desyncs;
            _log << "desync: client " << client->Index << " at step " << step << ":" << *mismatch
                 << '\n';
        }
    }
}

int Simulation::GamesEndedByAll() const {
    int least = -1;
    for (const auto& client : _clients) {
        const int ended = client->Game ? client->Game->GamesEnded : 0;
        least = least < 0 ? ended : std::min(least, ended);
    }
    return std::max(least, 0);
}

bool Simulation::Setup() {
    const int players = _options.players;
    Net::RoomOptions room;
    room.maxPlayers = players;
    room.visible = true;
    room.properties = _game.initialProps();
    room.properties[Core::RoomTable::PropGame] = static_cast<int>(_game.name);
    room.properties[Core::RoomTable::PropSpeed] = _chaos && _chaos->Fast() ? 1 : 0;

    auto fail = [&](const std::string& what) {
        _log << "setup failed: " << what << '\n';
        return false;
    };
    auto seated = [](SimClient& c) {
        return c.In([] { return Core::RoomTable::Me() != nullptr; });
    };

    if (_options.clients == 1) {
        SimClient& client = AddClient(0);
        if (_options.humans == SimOptions::Humans::None) {
            // Every seat is a bot's from the start: the client finds the room full and watches,
            // and as the master it plays the bots.
            client.In([&] {
                for (int seat = 0; seat < players; ++seat)
                    for (auto& [key, value] : Core::Player::GetBotProps(seat))
                        room.properties[key] = value;
                return 0;
            });
        }
        _truth.emplace(room.properties, players, _options.transcript);
        client.Room->SetOfflineMode(true);
        if (!client.Room->CreateRoom(std::string(kRoomName), room))
            return fail("the offline room was not created");
        client.In([&] {
            client.Scene.Open();
            return 0;
        });
        return true;
    }

    for (int i = 0; i < _options.clients; ++i) {
        SimClient& client = AddClient(i);
        client.Room->Connect("2");
        if (!RunUntil([&] { return client.InLobby || client.Failed; }, 10) || client.Failed)
            return fail(client.Nickname + " did not reach the lobby " + client.Failure);
        if (i == 0) {
            _truth.emplace(room.properties, players, _options.transcript);
            client.Room->CreateRoom(std::string(kRoomName), room);
        } else {
            client.Room->JoinRoom(kRoomName);
        }
        if (!RunUntil([&] { return client.CurrentRoom() != nullptr || client.Failed; }, 10) ||
            client.Failed)
            return fail(client.Nickname + " is not in the room " + client.Failure);
        client.In([&] {
            client.Scene.Open();
            return 0;
        });
        if (!RunUntil([&] { return seated(client); }, 10))
            return fail(client.Nickname + " got no seat");
    }
    // The master fills the other seats through its add-bot button, once it has seen every
    // human sit down (a click before that could aim at a seat a human is taking).
    SimClient& master = *_clients.front();
    const auto humansSeen = [&] {
        return master.In([&] {
            return static_cast<int>(Core::RoomTable::SeatsAvailable().size()) ==
                   players - _options.clients;
        });
    };
    if (!RunUntil(humansSeen, 10))
        return fail("the master did not see every human seated");
    for (int seat = _options.clients; seat < players; ++seat) {
        const auto freeSeats = [&] {
            return master.In([] { return Core::RoomTable::SeatsAvailable().size(); });
        };
        const std::size_t before = freeSeats();
        master.In([&] {
            Platform::Button* button = master.Scene.AddBotButton;
            if (button == nullptr || !ScriptedUser::ClickOn(button->Owner()))
                if (button != nullptr)
                    button->Press();
            return 0;
        });
        if (!RunUntil([&] { return freeSeats() < before; }, 10))
            return fail("the bot for seat " + std::to_string(seat) + " did not sit down");
    }
    return true;
}

Simulation::Result Simulation::Run() {
    const auto start = std::chrono::steady_clock::now();
    if (!Setup()) {
        _result.stalled = true;
    } else {
        // A game normally takes a few hundred steps. The rules allow endless games (eights
        // drawn back from the recycled board and laid again), so a game that goes on far
        // longer is reported and ends the run.
        constexpr int kStepsPerGame = 5000;
        // With chaos: a table with no write for this long (virtual time) is stuck. The longest
        // fair wait is a human who leaves late in a 20 s turn and is back 20 s later to take the
        // turn again (about 62 s); one away longer than a seat's grace (30 s) is played for.
        constexpr double kStuckSeconds = 75;
        _lastWriteAt = _now;
        int endedGames = 0;
        int stepsAtEnd = 0;
        // --steps bounds the run instead, whatever the games.
        const auto stepsDone = [&] {
            return _options.steps > 0 && _truth->Writes() >= _options.steps;
        };
        const bool done = RunUntil(
            [&] {
                if (stepsDone())
                    return true;
                if (_chaos && _now - _lastWriteAt > kStuckSeconds) {
                    ++_result.stuck;
                    _log << "the table is stuck: no write for " << kStuckSeconds << " s at step "
                         << Games::GameBase::GetInt(_truth->Properties(), "step", 0) << '\n';
                    return true;
                }
                const int step = Games::GameBase::GetInt(_truth->Properties(), "step", 0);
                if (const int ended = GamesEnded(); ended != endedGames) {
                    endedGames = ended;
                    stepsAtEnd = step;
                }
                return endedGames >= _options.games || _result.stall.has_value() ||
                       (_options.steps == 0 &&
                        (_result.endless.has_value() || step - stepsAtEnd > kStepsPerGame));
            },
            3600.0 * _options.games);
        if (_chaos && _result.stuck == 0) {
            // Lets the clients that were away at the end come back before their score is read.
            RunUntil([] { return false; }, 25);
        }
        if (stepsDone() || _result.stuck > 0) {
            // Ended by --steps: not a stall.
        } else if (_result.stall) {
            _result.stalled = true;
        } else if (_result.endless) {
            _result.stalled = true;
            const auto [first, again] = *_result.endless;
            _log << "game " << GamesEnded() + 1 << " is endless: the position of step " << first
                 << " came back at step " << again << " (a cycle of " << again - first
                 << " steps the rules allow)\n";
        } else if (!done || GamesEnded() < _options.games) {
            _result.stalled = true;
            _log << "game " << GamesEnded() + 1 << " did not end: stopped at step "
                 << Games::GameBase::GetInt(_truth->Properties(), "step", 0) << " after "
                 << kStepsPerGame << " steps without an end\n";
        }
    }
    _result.games = GamesEnded();
    if (_truth) {
        const Net::PropertySet& props = _truth->Properties();
        _result.steps = Games::GameBase::GetInt(props, "step", 0);
        for (int s = 0; s < _options.players; ++s)
            _result.points.push_back(
                Games::GameBase::GetInt(props, Core::Player::PropPoints(s), 0));
        // Every client shows the room's score.
        for (auto& client : _clients) {
            client->In([&] {
                for (Core::Player* p : Core::RoomTable::Players()) {
                    const auto seat = static_cast<std::size_t>(p->Seat);
                    if (seat < _result.points.size() && p->Points != _result.points[seat]) {
                        ++_result.desyncs;
                        _log << "desync: client " << client->Index << " shows " << p->Points
                             << " points for seat " << p->Seat << ", the room holds "
                             << _result.points[seat] << '\n';
                    }
                }
                return 0;
            });
        }
    }
    if (_chaos) {
        const Chaos::Counts& c = _chaos->Done();
        _result.chaos =
            "leaves=" + std::to_string(c.leaves) + " drops=" + std::to_string(c.drops) +
            " freezes=" + std::to_string(c.freezes) + " hand_overs=" + std::to_string(c.handOvers) +
            " master_leaves=" + std::to_string(c.masterLeaves) +
            " spikes=" + std::to_string(c.spikes) + " restarts=" + std::to_string(c.restarts) +
            " duplicates=" + std::to_string(c.duplicates);
    }
    _result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return _result;
}

}  // namespace Sim
