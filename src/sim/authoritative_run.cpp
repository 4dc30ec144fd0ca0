/*
 * Plays games on an in-memory server that runs them itself, and checks what members are sent and
 * what game clients show against a record of the room. Setup seats the humans, as bare protocol
 * members or whole game clients, and the bots. Step then moves virtual time to the next due
 * moment, delivers frames, lets the users act and compares the views. The server's writes arrive
 * through OnChange, which builds the truth that the checks look up by step number. Run repeats
 * this until enough games or steps are done, or the table is stuck, and gathers the totals.
 */
#include "sim/authoritative_run.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/button.hpp"
#include "games/game_base.hpp"
#include "games/game_definition.hpp"
#include "games/room_bridge.hpp"
#include "games/served_table.hpp"
#include "net/authority/authority_game.hpp"
#include "net/authority/authority_room.hpp"
#include "net/authority/game_files.hpp"
#include "net/authority/room_value_text.hpp"
#include "net/authority/seat_player.hpp"
#include "net/authority/seat_view.hpp"
#include "net/callback_component.hpp"
#include "net/in_memory_network.hpp"
#include "rules/card.hpp"
#include "sim/authority_member.hpp"
#include "sim/desync_checker.hpp"
#include "sim/frame_tap.hpp"
#include "sim/scripted_user.hpp"
#include "sim/sim_client.hpp"
#include "utils/g_random.hpp"

namespace Sim {

namespace {

constexpr const char* kRoomName = "sim";
constexpr const char* kBot = "-1";
// A table where every member is present moves within the longest turn (Tablanet's 20 s and
// the server's 2 s more): one that goes this long without a write is stuck.
constexpr double kStallSeconds = 40;
// A game normally takes a few hundred steps; one far longer goes round for ever.
constexpr int kStepsPerGame = 5000;

// Gives -1 for a missing or non-integer step, and also for JSON that is no object or did not
// parse, as find then returns end().
int StepOf(const nlohmann::json& props) {
    const auto step = props.find("step");
    return step != props.end() && step->is_number_integer() ? step->get<int>() : -1;
}

std::string Show(const Rules::RoomValue& value) {
    return std::holds_alternative<std::monostate>(value) ? "nothing"
                                                         : Net::Authority::ValueText(value);
}

}  // namespace

// A protocol member with its own random stream and at most one move waiting to go out, the one
// planned for the step it last saw.
struct AuthoritativeRun::Player {
    std::unique_ptr<AuthorityMember> member;
    std::mt19937_64 random;
    // The step whose move is planned, the move and when it goes out.
    int plannedStep = -1;
    // Empty when there is no move for the seat at that step; moveAt then stays empty too.
    std::optional<Net::Messages::MoveMessage> planned;
    std::optional<double> moveAt;
    // The view's last step compared with the server's.
    int checkedStep = -1;
};

// Seeds the network and the deals, hooks the recorder and the watch into the server, and works out
// the properties the room opens with.
AuthoritativeRun::AuthoritativeRun(const SimOptions& options, const SimGameTable::Entry& game,
                                   std::ostream& log)
    : _options(options),
      _game(game),
      _log(log),
      _pileKeys(DesyncChecker::CardPileKeys(game, options.players)) {
    Net::InMemoryNetwork::Settings settings;
    // The product wraps in 64 bits, so neighbouring run seeds give network seeds far apart; the
    // added 1 turns run seed 0 into 1.
    settings.seed = options.seed * 0x9E3779B97F4A7C15ull + 1;
    // The options are in milliseconds, the network counts seconds: 50 becomes 0.05.
    settings.minLatency = options.latencyMinMs / 1000.0;
    settings.maxLatency = options.latencyMaxMs / 1000.0;
    _network = std::make_unique<Net::InMemoryNetwork>(settings);
    Net::ServerCore& server = _network->Server();
    // Reproducible deals and bots' draws: a run is its seed.
    server.SetSeedSource([random = std::mt19937_64(options.seed ^ 0x5EEDull)]() mutable {
        return static_cast<std::int32_t>(random() & 0x7fffffff);
    });
    if (options.record) {
        std::error_code error;
        std::filesystem::create_directories(*options.record, error);
        _record = std::make_unique<Net::Authority::GameFiles>(
            *options.record, [this](std::string_view line) { _log << line << '\n'; });
        // The server gets a bare pointer; _record keeps the ownership.
        server.SetGameRecorder(_record.get());
    }
    server.SetGameWatch([this](std::string_view room, const Net::Authority::ViewChange& change) {
        if (room == kRoomName)
            OnChange(change);
    });
    // A throwaway game, made only to learn the opening properties. Setup adds the seat holders to
    // _initial as they sit down, and the truth starts from it at the first write. If no game can
    // be made, _initial starts out empty.
    const auto first = Net::Authority::MakeAuthorityGame(game.key, options.players, 0, 1);
    if (first)
        _initial = Games::ToNet(first->InitialRoom());
    // Compare walks these keys and no others; OnChange adds those that first appear in a later
    // write.
    for (const auto& [key, value] : _initial)
        _gameKeys.insert(key);
}

AuthoritativeRun::~AuthoritativeRun() {
    // Engines first (their components unregister from the room clients), then the network.
    _clients.clear();
    _players.clear();
}

// The step the server's room stands at. Until the first write the opening properties answer, and a
// missing or non-integer step counts as 0.
int AuthoritativeRun::TruthStep() const {
    const Net::PropertySet& props = _truth ? _truth->Properties() : _initial;
    const auto step = props.find("step");
    return step != props.end() && step->second.Kind() == Net::ValueKind::Int ? step->second.AsInt()
                                                                             : 0;
}

// The room as it stood at a step, or null when that step is not held, in which case callers skip
// their check. A negative step asks for the latest room. Before the first write the answer is the
// opening room whatever the step, and step 0 falls back to it later as well.
const Net::PropertySet* AuthoritativeRun::TruthAt(int step) const {
    if (!_truth)
        return &_initial;
    if (step < 0)
        return &_truth->Properties();
    if (const Net::PropertySet* props = _truth->AtStep(step))
        return props;
    return step == 0 ? &_initial : nullptr;
}

// Runs for each write to the watched room. It brings the truth up to date, restarts the stall
// clock, notes who ended the step, counts finished games and, last, looks for lost cards.
void AuthoritativeRun::OnChange(const Net::Authority::ViewChange& change) {
    // Made at the first write rather than in the constructor, because Setup is still adding seat
    // holders to _initial until the game begins.
    if (!_truth)
        _truth.emplace(_initial, _options.players, _options.transcript);
    const Net::PropertySet write = Games::ToNet(change.write);
    _truth->Applied(change.actor, write);
    _lastWriteAt = _network->Now();
    bool piles = false;
    for (const auto& [key, value] : write) {
        _gameKeys.insert(key);
        piles = piles || std::find(_pileKeys.begin(), _pileKeys.end(), key) != _pileKeys.end();
    }
    // A write takes the room one step on: its actor ended the step before.
    const int step = TruthStep();
    // When actor 3 brings the room to step 8, entry 7 becomes 3. Refused looks entries up by the
    // step a move was sent for, and reads actor 0 as the server itself.
    _leftBy[step - 1] = change.actor;
    while (_leftBy.size() > RoomTruth::StepsKept)
        _leftBy.erase(_leftBy.begin());
    // A write that sets state to 0 counts as the end of a game, but not at step 1 or before, where
    // the room has only just opened.
    const auto state = write.find("state");
    if (state != write.end() && state->second.Kind() == Net::ValueKind::Int &&
        state->second.AsInt() == 0 && TruthStep() > 1)
        ++_endWrites;
    // The card count can change only when a pile is written, so other writes skip the search.
    if (!piles)
        return;
    std::string what;
    const int lost =
        DesyncChecker::LostCards(_truth->Properties(), _pileKeys, _game.deckSize, what);
    if (lost > 0) {
        _result.totals.lostCards += lost;
        _log << "lost cards after write " << _truth->Writes() << ": " << what << '\n';
    }
}

// Holds one received frame against the truth of its step, to find cards the receiver's seat must
// not see. A frame whose step is no longer held is passed over and never reaches _leaks. Leaks are
// counted throughout, but only the first is logged.
void AuthoritativeRun::Scan(std::string_view who, int seat, long frame, const std::string& text,
                            const nlohmann::json& message, int viewStep) {
    // A frame shows the room at the step it carries, else at its receiver's step before it.
    const std::string type = message.value("type", "");
    int step = viewStep;
    // A joined room without a step counts as step 0, the opening. Left at -1 it would be judged by
    // the latest room, as happens to other frames of a receiver that has no step yet.
    if (type == "props" && message.contains("props") && StepOf(message.at("props")) >= 0)
        step = StepOf(message.at("props"));
    else if (type == "joined")
        step = std::max(0, StepOf(message.at("room").at("props")));
    const Net::PropertySet* truth = TruthAt(step);
    if (truth == nullptr)
        return;
    if (_leaks.Scan(kRoomName, seat, frame, text, message, *truth, _options.players) &&
        _leaks.Leaks() == 1)
        _log << "leak (" << who << "): " << _leaks.FirstLeak() << '\n';
}

// Plans one move for each step the member sees and sends it after a short delay in virtual time.
// Members without a seat, and runs whose humans are not automatic, send nothing. A refused move is
// not tried again: the next plan waits for the step to change.
void AuthoritativeRun::Play(Player& player) {
    AuthorityMember& member = *player.member;
    if (_options.humans != SimOptions::Humans::Auto || member.Seat() < 0 || !member.InRoom())
        return;
    const int step = member.Step();
    if (step != player.plannedStep) {
        player.plannedStep = step;
        player.moveAt.reset();
        // The move is chosen from the member's own view, not from the truth, so it rests on
        // nothing the seat was not sent. The number comes from the player's own stream, which
        // keeps the run repeatable.
        player.planned =
            Net::Authority::SeatMove(_game.key, _options.players, member.Seat(), member.View(),
                                     static_cast<std::int32_t>(player.random() & 0x7fffffff));
        // A moment's thought, well inside the shortest turn time.
        if (player.planned)
            player.moveAt = _now + std::uniform_real_distribution<double>(0.3, 1.5)(player.random);
    }
    // moveAt is set only together with planned, so planned has a value here. Clearing moveAt after
    // the send keeps the move from going out twice.
    if (player.moveAt && _now >= *player.moveAt) {
        member.Send(*player.planned);
        ++_result.moves;
        player.moveAt.reset();
    }
}

// Compares a member's view once per step. Steps a view passes through within a single Step call
// are not compared, only the one it ends on. A step the truth does not hold is left unmarked.
void AuthoritativeRun::CheckView(Player& player) {
    const AuthorityMember& member = *player.member;
    const int step = member.Step();
    if (!member.InRoom() || step == player.checkedStep || TruthAt(step) == nullptr)
        return;
    player.checkedStep = step;
    Compare(member.Nickname(), member.Seat(), step, member.View());
}

// Works out what the seat should see by putting each true value through SeatView, and compares
// that with what it was shown. It stops at the first difference, so one call adds at most one
// desync. Callers must have made sure that TruthAt(step) is not null.
void AuthoritativeRun::Compare(const std::string& who, int seat, int step,
                               const Rules::RoomProperties& view) {
    const Net::PropertySet* truth = TruthAt(step);
    const Rules::RoomProperties position = Games::ToRules(*truth);
    // One bit for each card hidden from this seat, at the position ParseCard gives: a card parsed
    // as 5 sets bit 5, which is 32. Card numbers therefore have to stay below 64.
    std::uint64_t hidden = 0;
    for (const std::string& name : LeakWatch::HiddenCards(*truth, seat, _options.players))
        hidden |= std::uint64_t{1} << Rules::ParseCard(name);
    // Stands in for a missing key, so that a key which is absent and one which is present but
    // unset compare equal. It is static because the lambda returns a reference to it.
    static const Rules::RoomValue nothing;
    auto at = [](const Rules::RoomProperties& props, const std::string& key) -> const auto& {
        const auto found = props.find(key);
        return found == props.end() ? nothing : found->second;
    };
    // Only keys the game has opened with or written are compared; what else a member's room holds
    // is left alone.
    for (const std::string& key : _gameKeys) {
        const Rules::RoomValue& shown = at(view, key);
        const Rules::RoomValue& true_ = at(position, key);
        // The seed shows once the game is decided; before that nothing may stand there.
        const Rules::RoomValue expected =
            key == "seed" ? (std::holds_alternative<std::monostate>(shown) ? shown : true_)
                          : Net::Authority::SeatView(seat, key, true_, hidden, false);
        if (shown == expected)
            continue;
        ++_result.totals.desyncs;
        _log << "desync: " << who << " (seat " << seat << ") at step " << step << ": " << key
             << " shows " << Show(shown) << ", its seat sees " << Show(expected) << '\n';
        return;
    }
}

namespace {

// The seat whose holder is this client, in the room as it sees it; -1 for none.
int SeatOf(const SimClient& client, int players) {
    const Net::Room* room = client.CurrentRoom();
    if (room == nullptr)
        return -1;
    for (int seat = 0; seat < players; ++seat) {
        const auto holder = room->properties.find(Core::Player::PropId(seat));
        if (holder != room->properties.end() && holder->second.Kind() == Net::ValueKind::String &&
            holder->second.AsString() == client.Nickname)
            return seat;
    }
    return -1;
}

int StepOf(const SimClient& client) {
    const Net::Room* room = client.CurrentRoom();
    return room ? Games::GameBase::GetInt(room->properties, "step", -1) : -1;
}

// Puts a stack into the form the room's properties use, so that the two can be compared directly.
Net::Value NamesOf(const Cards::CardStack* stack) {
    return Games::GameMirror::NamesOf(stack);
}

}  // namespace

// Does for a game client what CheckView does for a member. A step of 0 or more can only come from
// a room, so CurrentRoom is not null after the first test.
void AuthoritativeRun::CheckClient(SimClient& client) {
    const int step = StepOf(client);
    if (step < 0 || step == client.CheckedStep || TruthAt(step) == nullptr)
        return;
    client.CheckedStep = step;
    Compare(client.Nickname, SeatOf(client, _options.players), step,
            Games::ToRules(client.CurrentRoom()->properties));
}

// Holds the table a client has laid out against that client's own view, not against the truth;
// CheckClient judges the view itself. It runs once per step, and only while the table has moves on
// offer.
void AuthoritativeRun::CheckTable(SimClient& client) {
    Games::ServedTable* table = client.Game != nullptr ? client.Game->Served() : nullptr;
    const int step = StepOf(client);
    int& checked = _tableSteps[static_cast<std::size_t>(client.Index)];
    if (table == nullptr || table->Offered().empty() || step == checked)
        return;
    checked = step;
    const Net::PropertySet& view = client.CurrentRoom()->properties;
    // A missing count reads as -1, which no stack size equals, so it is reported as a mismatch.
    auto count = [&](const std::string& key) { return Games::GameBase::GetInt(view, key, -1); };
    std::string mismatch;
    // Read inside client.In because RoomTable is reached through static calls while several
    // clients share this process.
    client.In([&] {
        for (Core::Player* player : Core::RoomTable::Players()) {
            const std::string key = "Hand" + std::to_string(player->Seat);
            const auto found = view.find(key);
            // The view names the cards of the client's own hand, so these are compared one by one.
            // Of another hand it gives just the number of cards.
            if (player->Me) {
                if (found == view.end() || NamesOf(player->Hand) != found->second)
                    mismatch = key + " holds other cards than its view";
            } else if (player->Hand == nullptr ||
                       static_cast<int>(player->Hand->Cards.size()) != count(key)) {
                mismatch = key + " holds another number of cards than its view";
            }
        }
        if (static_cast<int>(client.Game->Deck->Cards.size()) != count("Deck"))
            mismatch = "the deck holds another number of cards than its view";
        const auto board = view.find("Board");
        if (board != view.end() && NamesOf(client.Game->Board) != board->second)
            mismatch = "the board holds other cards than its view";
        return 0;
    });
    // A later mismatch replaces an earlier one, so a table adds at most one desync per step.
    if (mismatch.empty())
        return;
    ++_result.totals.desyncs;
    _log << "desync: " << client.Nickname << "'s table at step " << step << ": " << mismatch
         << '\n';
}

// One tick of virtual time. The earliest of the network's next delivery, the planned moves and the
// engines' deadlines sets the new time, and everything is brought up to it before the views are
// compared.
void AuthoritativeRun::Step() {
    std::optional<double> next = _network->NextDue();
    for (const auto& player : _players)
        if (player->moveAt && (!next || *player->moveAt < *next))
            next = player->moveAt;
    if (!_clients.empty()) {
        // Frames while an engine needs them, else a jump to the next deadline.
        bool idle = true;
        for (const auto& client : _clients) {
            idle = idle && !client->Engine->NeedsEveryFrame();
            const auto deadline = client->Engine->NextDeadline();
            if (deadline && (!next || *deadline < *next))
                next = deadline;
        }
        const double frame = _now + Simulation::FrameTime;
        // With engines present the clock moves by at least one frame. Say it is 10, a frame lasts
        // 0.02 and the next thing is due at 12: idle engines jump to 12, while a busy one holds
        // the clock to 10.02. Something due at 10.01 waits until 10.02 as well.
        next = idle && next && *next > frame ? *next : frame;
    }
    // Nothing due at all: time still passes, so that a stuck table shows.
    _now = std::max(_now, next.value_or(_now + 1.0));
    // The network goes first, so that what arrives by now is there for the engines' frame, and the
    // moves and checks below work on the newest views.
    _network->AdvanceTo(_now);
    for (const auto& client : _clients)
        client->Engine->RunFrameUntil(_now);
    // Only a client with a seat in a running game is given a scripted user.
    for (const auto& client : _clients)
        if (client->In([] { return Core::RoomTable::Playing() && Core::RoomTable::Me(); }))
            ScriptedUser::Act(*client, _options.humans == SimOptions::Humans::Auto, nullptr);
    for (const auto& player : _players)
        Play(*player);
    for (const auto& player : _players)
        CheckView(*player);
    for (const auto& client : _clients) {
        CheckClient(*client);
        CheckTable(*client);
    }
}

// Steps until done() holds, or returns false after maxSeconds of virtual time. The condition is
// tested before the clock, so one that holds already takes no step, and one met by the very last
// step still counts. That step may carry the time past the end.
bool AuthoritativeRun::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = _now + maxSeconds;
    while (!done()) {
        if (_now >= end)
            return false;
        Step();
    }
    return true;
}

AuthoritativeRun::Player& AuthoritativeRun::AddMember(int index, const std::string& nickname) {
    // The reference is to the object on the heap, not to the vector's slot. It stays good when
    // _players grows, which the callback below depends on.
    auto& player = *_players.emplace_back(std::make_unique<Player>());
    player.member = std::make_unique<AuthorityMember>(index, nickname);
    // Each member draws from its own stream: with run seed 1, members 0 and 1 are seeded with 331
    // and 332.
    player.random.seed(_options.seed * 31 + 300 + static_cast<std::uint64_t>(index));
    player.member->Connect(
        *_network, [this, &player](AuthorityMember& member, const std::string& text,
                                   const nlohmann::json& message) {
            Scan(member.Nickname(), member.Seat(), member.Frames(), text, message, member.Step());
        });
    return player;
}

// Builds a whole game client: an engine, a room client whose transport is wrapped in a FrameTap,
// and the room scene with the game in it. _tableSteps, _clientFrames and _sentSteps gain one entry
// here and are read by client.Index, so clients must be added in the order 0, 1, 2.
SimClient& AuthoritativeRun::AddClient(int index) {
    auto& client = *_clients.emplace_back(std::make_unique<SimClient>());
    _tableSteps.push_back(-1);
    client.Index = index;
    client.Nickname = "sim" + std::to_string(index);
    client.Engine = std::make_unique<Platform::Engine>();
    client.Engine->LogSink().SetEcho(false);
    client.Engine->LogSink().Capture(false);
    Platform::Engine* engine = client.Engine.get();
    // The room client's tasks are posted to this client's engine instead of running on the spot.
    // Of the tap's two callbacks the first sees incoming frames, the second outgoing ones.
    client.Room = std::make_unique<Net::RoomClient>(
        [engine](std::function<void()> task) { engine->Post(std::move(task)); },
        [this, &client](const Net::Dispatcher& dispatcher) {
            return std::make_unique<FrameTap>(
                _network->CreateTransport(dispatcher),
                [this, &client](const std::string& text) {
                    long& frames = _clientFrames[static_cast<std::size_t>(client.Index)];
                    const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
                    Scan(client.Nickname, SeatOf(client, _options.players), ++frames, text, message,
                         StepOf(client));
                    if (message.is_object() && message.value("type", "") == "moveRefused")
                        Refused(client, text, message);
                },
                [this, &client](const std::string& text) {
                    // A text search saves parsing the other outgoing frames. It relies on the type
                    // being written without spaces.
                    if (text.find(R"("type":"move")") == std::string::npos)
                        return;
                    ++_result.moves;
                    // Just the latest sent move is remembered; Refused takes a refusal to be about
                    // that one.
                    _sentSteps[static_cast<std::size_t>(client.Index)] =
                        StepOf(nlohmann::json::parse(text, nullptr, false));
                });
        });
    _clientFrames.push_back(0);
    _sentSteps.push_back(-1);
    client.Room->AddListener(client);
    client.Room->SetNickname(client.Nickname);
    client.In([&] {
        // The game code of each client draws from its own generator. The mask keeps the seed
        // within a non-negative int32: run seed 1 and client 2 give 233.
        Utils::GRandom::Instance() = Utils::SubtractiveRandom(static_cast<int32_t>(
            (_options.seed * 131 + 100 + static_cast<std::uint64_t>(index)) & 0x7fffffff));
        Net::CallbackComponent::InstallClient(client.Room.get());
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

// Whole game clients: the first creates the room, each sits down as its room screen opens, the
// master fills the other seats through its add-bot button.
bool AuthoritativeRun::SetupClients() {
    const int players = _options.players;
    auto fail = [&](const std::string& what) {
        _log << "setup failed: " << what << '\n';
        return false;
    };
    for (int i = 0; i < _options.clients; ++i) {
        SimClient& client = AddClient(i);
        client.Room->Connect("2");
        // Failed ends the wait too, so a refusal is reported at once and not after ten seconds.
        if (!RunUntil([&] { return client.InLobby || client.Failed; }, 10) || client.Failed)
            return fail(client.Nickname + " did not reach the lobby " + client.Failure);
        if (i == 0) {
            Net::RoomOptions room;
            room.maxPlayers = players;
            room.visible = true;
            room.properties = _game.initialProps();
            room.properties[Core::RoomTable::PropGame] = static_cast<int>(_game.name);
            room.properties[Core::RoomTable::PropSpeed] = 0;
            // No seat holds a name yet, so SeatOf finds nobody until a client has sat down.
            for (int seat = 0; seat < players; ++seat)
                room.properties[Core::Player::PropId(seat)] = Net::Value();
            room.authority = Net::Messages::AuthorityRequest{_game.key, 0};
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
        if (!RunUntil([&] { return SeatOf(client, players) >= 0; }, 10))
            return fail(client.Nickname + " got no seat");
        // The seat is read from the room, since it is the client's screen and not this loop that
        // takes it.
        _initial[Core::Player::PropId(SeatOf(client, players))] = client.Nickname;
    }
    // Where bots leave a place free, a member without a seat joins as well, so that the frames a
    // spectator gets are scanned and compared too.
    if (_options.clients < players) {
        AuthorityMember& watcher = *AddMember(_options.clients, "watch").member;
        if (!RunUntil([&] { return watcher.Welcomed(); }, 10))
            return fail("the watcher was not welcomed");
        watcher.Join(kRoomName);
        if (!RunUntil([&] { return watcher.InRoom() || !watcher.Failure().empty(); }, 10) ||
            !watcher.InRoom())
            return fail("the watcher did not enter the room " + watcher.Failure());
    }
    SimClient& master = *_clients.front();
    auto freeSeats = [&] {
        return master.In([] { return Core::RoomTable::SeatsAvailable().size(); });
    };
    // The bots are added from the master's screen, and its count of free seats is what shows that
    // each has sat down. That count has to be right before the first press.
    if (!RunUntil([&] { return static_cast<int>(freeSeats()) == players - _options.clients; }, 10))
        return fail("the master did not see every human seated");
    // Takes the humans to hold the lowest seats and each press to fill the next one: with 4
    // players and 2 clients the bots are noted for seats 2 and 3.
    for (int seat = _options.clients; seat < players; ++seat) {
        const std::size_t before = freeSeats();
        // Written before the seat is taken: the deal follows the last claim at once.
        _initial[Core::Player::PropId(seat)] = std::string(kBot);
        master.In([&] {
            Platform::Button* button = master.Scene.AddBotButton;
            // When the scripted click does not get through, the button is pressed directly.
            if (button != nullptr && !ScriptedUser::ClickOn(button->Owner()))
                button->Press();
            return 0;
        });
        // One bot at a time: the next press waits until the master sees a free seat fewer.
        if (!RunUntil([&] { return freeSeats() < before; }, 10))
            return fail("the bot for seat " + std::to_string(seat) + " did not sit down");
    }
    return true;
}

// Brings everyone into the room, then seats the humans and after them the bots. The order matters
// because the deal follows the last claim at once: whoever is to see the game from its start has
// to be inside by then.
bool AuthoritativeRun::Setup() {
    const int players = _options.players;
    const bool watching = _options.humans == SimOptions::Humans::None;
    // Where the game's client plays these rooms, whole game clients sit at the table.
    const Games::GameDefinition* definition = Games::GameDefinition::Find(_game.key);
    _gameClients = !watching && definition != nullptr && definition->servedOnline;
    if (_gameClients)
        return SetupClients();
    // A room holds as many members as seats: a watcher takes the room a bot leaves.
    const int members = watching ? 1 : std::min(_options.clients + 1, players);
    // With 4 seats and 2 humans there are 3 members, the last of them the watcher. With 4 humans
    // there are 4 members and no watcher; without humans the watcher is alone and is also the
    // room's master.
    for (int i = 0; i < members; ++i) {
        const bool watcher = watching || i == _options.clients;
        AddMember(i, watcher ? "watch" : "sim" + std::to_string(i));
    }
    auto fail = [&](const std::string& what) {
        _log << "setup failed: " << what << '\n';
        for (const auto& player : _players)
            if (!player->member->Failure().empty())
                _log << "  " << player->member->Nickname() << ": " << player->member->Failure()
                     << '\n';
        return false;
    };
    // Turns a condition on one member into a test of all of them that RunUntil can call again
    // after each step.
    auto all = [&](auto condition) {
        return [&, condition] {
            return std::all_of(_players.begin(), _players.end(),
                               [&](const auto& p) { return condition(*p->member); });
        };
    };
    if (!RunUntil(all([](const AuthorityMember& m) { return m.Welcomed(); }), 10))
        return fail("not every member was welcomed");
    AuthorityMember& master = *_players.front()->member;
    master.Create(kRoomName, _game.key, players);
    if (!RunUntil([&] { return master.InRoom() || !master.Failure().empty(); }, 10) ||
        !master.InRoom())
        return fail("the room was not created");
    // Joins go out only once the master is inside, as the room has to exist first.
    for (std::size_t i = 1; i < _players.size(); ++i)
        _players[i]->member->Join(kRoomName);
    if (!RunUntil(all([](const AuthorityMember& m) { return m.InRoom(); }), 10))
        return fail("not every member entered the room");
    const int humans = watching ? 0 : _options.clients;
    for (int seat = 0; seat < humans; ++seat) {
        AuthorityMember& member = *_players[static_cast<std::size_t>(seat)]->member;
        member.Claim(seat, member.Nickname());
        _initial["player" + std::to_string(seat) + "-ID"] = member.Nickname();
    }
    if (!RunUntil(all([](const AuthorityMember& m) { return m.PendingWrites() == 0; }), 10))
        return fail("the humans' seats were not taken");
    // Bots have no connection of their own, so the master claims their seats for them.
    for (int seat = humans; seat < players; ++seat) {
        master.Claim(seat, kBot);
        _initial["player" + std::to_string(seat) + "-ID"] = std::string(kBot);
    }
    if (!RunUntil([&] { return master.PendingWrites() == 0; }, 10))
        return fail("the bots' seats were not taken");
    for (const auto& player : _players)
        if (!player->member->Failure().empty())
            return fail("a member was refused");
    return true;
}

// Sorts a refused move into late or refused. A stale move sent for step 7 is late if _leftBy[7] is
// 0. If another actor ended that step, or the step is no longer held, it counts as refused and is
// logged.
void AuthoritativeRun::Refused(SimClient& client, const std::string& text,
                               const nlohmann::json& message) {
    const int sent = _sentSteps[static_cast<std::size_t>(client.Index)];
    const auto leftBy = _leftBy.find(sent);
    // A human's step the server left: its timer moved for the seat before the move came.
    if (message.value("code", "") == "staleStep" && leftBy != _leftBy.end() &&
        leftBy->second == 0) {
        ++_result.late;
        return;
    }
    ++_result.refused;
    _log << client.Nickname << " was refused its move of step " << sent << ": " << text << '\n';
}

// Every game client shows the points the server holds.
void AuthoritativeRun::CheckScores() {
    // Run fills these, one entry per seat, before it calls this. Each seat that differs adds a
    // desync of its own.
    const std::vector<int>& points = _result.totals.points;
    for (auto& client : _clients) {
        client->In([&] {
            for (Core::Player* p : Core::RoomTable::Players()) {
                const auto seat = static_cast<std::size_t>(p->Seat);
                if (seat >= points.size() || p->Points == points[seat])
                    continue;
                ++_result.totals.desyncs;
                _log << "desync: " << client->Nickname << " shows " << p->Points
                     << " points for seat " << p->Seat << ", the server holds " << points[seat]
                     << '\n';
            }
            return 0;
        });
    }
}

// Sets up the room, plays, lets the last frames arrive and gathers the totals. A failed setup
// counts as stalled but still goes through the gathering, so the result is filled in either way.
// Meant for one call per object: points are appended and the counters are not reset.
AuthoritativeRun::Result AuthoritativeRun::Run() {
    const auto start = std::chrono::steady_clock::now();
    Simulation::Result& totals = _result.totals;
    if (!Setup()) {
        totals.stalled = true;
    } else {
        // The stall clock starts afresh here, so that time spent on seating does not count as
        // silence.
        _lastWriteAt = _now;
        int endedGames = 0;
        int stepsAtEnd = 0;
        bool stuck = false, endless = false;
        const auto stepsDone = [&] {
            return _options.steps > 0 && _truth && _truth->Writes() >= _options.steps;
        };
        // The outer limit is an hour of virtual time per game. If that runs out, neither flag is
        // set and the last branch below reports the game as not ended.
        RunUntil(
            [&] {
                // The test also notes the step at which the latest game ended, so that endless
                // measures the current game alone: after an end at step 300 it turns true at step
                // 5301.
                if (_endWrites != endedGames) {
                    endedGames = _endWrites;
                    stepsAtEnd = TruthStep();
                }
                stuck = _now - _lastWriteAt > kStallSeconds;
                // With a step limit set this stays false, since that limit ends the run by itself.
                endless = _options.steps == 0 && TruthStep() - stepsAtEnd > kStepsPerGame;
                return stepsDone() || _endWrites >= _options.games || stuck || endless;
            },
            3600.0 * _options.games);
        if (stepsDone() || _endWrites >= _options.games) {
            // What is on its way to the members arrives and is checked too.
            const int last = TruthStep();
            // last is fixed beforehand because the room may go on changing during the wait.
            // Everyone has to reach that step, not the newest one, and the wait takes at most five
            // virtual seconds.
            RunUntil(
                [&] {
                    return std::all_of(_players.begin(), _players.end(),
                                       [&](const auto& p) { return p->member->Step() >= last; }) &&
                           std::all_of(_clients.begin(), _clients.end(),
                                       [&](const auto& c) { return StepOf(*c) >= last; });
                },
                5);
        } else if (stuck) {
            totals.stalled = true;
            totals.stall = TruthStep();
            _log << "stall: no write for " << kStallSeconds << " s at step " << TruthStep() << '\n';
        } else {
            totals.stalled = true;
            _log << "game " << _endWrites + 1 << " did not end: stopped at step " << TruthStep()
                 << (endless ? " after " + std::to_string(kStepsPerGame) + " steps without an end"
                             : std::string())
                 << '\n';
        }
    }
    totals.games = _endWrites;
    totals.steps = TruthStep();
    const Net::PropertySet& room = _truth ? _truth->Properties() : _initial;
    for (int seat = 0; seat < _options.players; ++seat) {
        const auto points = room.find("player" + std::to_string(seat) + "-Points");
        totals.points.push_back(points != room.end() && points->second.Kind() == Net::ValueKind::Int
                                    ? points->second.AsInt()
                                    : 0);
    }
    // Members count their own refusals, which are added here; those of game clients were added by
    // Refused as they came in.
    for (const auto& player : _players) {
        const AuthorityMember& member = *player->member;
        _result.refused += member.Refused();
        if (member.Refused() > 0)
            _log << member.Nickname() << " was refused " << member.Refused()
                 << " moves, the last: " << member.LastRefusal() << '\n';
    }
    // Has to follow the loop that fills totals.points, and may still raise the number of desyncs.
    CheckScores();
    _result.gameClients = static_cast<int>(_clients.size());
    _result.members = static_cast<int>(_players.size() + _clients.size());
    _result.frames = _leaks.Frames();
    _result.leaks = _leaks.Leaks();
    _result.firstLeak = _leaks.FirstLeak();
    totals.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return _result;
}

}  // namespace Sim
