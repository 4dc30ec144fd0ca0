/*
 * Runs one game on the server: decides when a transition or move is due, applies it and works out
 * what each audience sees of it. Move and Run both change the game through Apply, which merges the
 * write into _truth and appends one ViewChange to the caller's list. Play needs a holder on every
 * seat, and the first transition locks the seats. The caller supplies the time and is expected to
 * call Run again when Due comes. An exception caught in Run is kept as the failure text, and play
 * stops there.
 */
#include "net/authority/authority_room.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

#include "net/authority/room_value_text.hpp"
#include "net/authority/seat_view.hpp"
#include "net/secure_random.hpp"

namespace Net::Authority {

namespace {

// The holder text of a seat played by a bot. AudienceOf refuses it as a nickname, so no member can
// see the table as a bot's seat.
constexpr std::string_view kBot = "-1";
// The turn time runs on the table, after the moves before it were shown: the server waits
// this much longer before it makes the time-out move itself.
constexpr double kTurnSlackSeconds = 2.0;
// A new deal is shown after the last game's end pause (2 s), its cards flying one by one: no
// seat's clock runs before the table can show it, or a human's first turn is over unseen.
constexpr double kDealShowSeconds = 3.0;

// Every game's own keys besides the table's ("step", "state", the piles, ...).
constexpr std::string_view kGameFields[] = {
    "chosenSuit",  "dropCard",     "taken",      "clockwise", "sevens",    "jackSuit", "first",
    "last",        "handCard",     "boardCards", "card",      "boardCard", "meld",     "playCards",
    "tablesFirst", "tablesSecond", "seed",       "game",      "speed",     "step",     "state",
    "current",     "Deck",         "Board",      "Pile0",     "Pile1"};
constexpr std::string_view kPublicFields[] = {"game", "speed", "step", "state", "current"};

}  // namespace

// Takes the four random bytes as they are, so negative seeds and zero can come out too.
std::int32_t AuthorityRoom::SecureSeed() {
    const std::string bytes = SecureRandom::Bytes(sizeof(std::int32_t));
    std::int32_t seed = 0;
    std::memcpy(&seed, bytes.data(), sizeof seed);
    return seed;
}

namespace {

// "player{s}-{field}" for one digit s: the seat, else nothing.
std::optional<int> PlayerKeySeat(std::string_view key, std::string_view field) {
    // The 8 counts "player", one digit and the dash: "player2-ID" has 8 + 2 characters and gives
    // 2, while "player12-ID" is one too long. The length test comes first, which keeps the
    // indexing of key[6] and key[7] within the key.
    if (key.size() != 8 + field.size() || !key.starts_with("player") || key[7] != '-' ||
        key.substr(8) != field || key[6] < '0' || key[6] > '9')
        return std::nullopt;
    return key[6] - '0';
}

// A missing key yields a reference to one shared empty value, so callers need no separate case for
// it. A found value is referenced in place, so copy it before changing the map.
const Rules::RoomValue& ValueAt(const Rules::RoomProperties& properties, std::string_view key) {
    static const Rules::RoomValue nothing;
    auto found = properties.find(key);
    return found == properties.end() ? nothing : found->second;
}

}  // namespace

std::unique_ptr<AuthorityRoom> AuthorityRoom::Make(const Messages::AuthorityRequest& request,
                                                   int players, bool record, SeedSource seeds) {
    // The first seed drawn goes to the bots; the source is then moved into the room, where Run
    // draws one more for each deal.
    auto game = MakeAuthorityGame(request.game, players, request.speed, seeds());
    if (!game)
        return nullptr;
    return std::unique_ptr<AuthorityRoom>(
        new AuthorityRoom(request, std::move(game), record, std::move(seeds)));
}

AuthorityRoom::AuthorityRoom(const Messages::AuthorityRequest& request,
                             std::unique_ptr<AuthorityGame> game, bool record, SeedSource seeds)
    : _request(request),
      _game(std::move(game)),
      _truth(_game->InitialRoom()),
      _record(record),
      _seeds(std::move(seeds)) {
    // Starts the list from the initial room. Apply adds keys that first appear later, and none are
    // taken off again.
    for (const auto& [key, value] : _truth)
        if (ViewDependsOnPiles(key, value))
            _pileDependent.push_back(key);
}

bool AuthorityRoom::IsGameKey(std::string_view key) const {
    // PlayerKeySeat counts here by having a result, not by its number, so "player0-Points" is a
    // game key too.
    if (_truth.contains(key) || key.starts_with("Meld") || PlayerKeySeat(key, "Points"))
        return true;
    if (key.size() == 5 && key.starts_with("Hand"))
        return true;
    return std::find(std::begin(kGameFields), std::end(kGameFields), key) != std::end(kGameFields);
}

bool AuthorityRoom::MayCompare(std::string_view key) const {
    // Keys outside the game may be compared freely. Of the game's keys, "step" passes, but "Deck"
    // does not, since a comparison would tell a member about cards hidden from them.
    return !IsGameKey(key) || std::find(std::begin(kPublicFields), std::end(kPublicFields), key) !=
                                  std::end(kPublicFields);
}

std::optional<int> AuthorityRoom::SeatOfHolderKey(std::string_view key) const {
    const auto seat = PlayerKeySeat(key, "ID");
    // The key format allows digits up to 9, but the seat is used as an index into _holders. At a
    // table of two, "player3-ID" names no seat.
    if (!seat || *seat >= Players())
        return std::nullopt;
    return seat;
}

std::optional<std::string> AuthorityRoom::HolderRefusal(int seat,
                                                        const std::optional<std::string>& holder,
                                                        std::string_view writer,
                                                        bool writerIsMaster,
                                                        const Presence& present) const {
    const std::string& current = _holders[static_cast<std::size_t>(seat)];
    // The writer's own seat does not count as held by another, which lets a holder free it or hand
    // it to a bot.
    const bool humanHere =
        !current.empty() && current != kBot && current != writer && present(current);
    if (_dealt) {
        // After the first deal a removal is refused as well, because an absent holder is not equal
        // to the bot's. An empty seat, a bot's seat and a seat whose player is present also stay
        // as they are.
        if (!writerIsMaster || holder != std::optional<std::string>(kBot) || current.empty() ||
            current == kBot || present(current))
            return "seats change only when the master puts a bot on a departed player's seat";
        return std::nullopt;
    }
    // An absent holder means freeing the seat and passes this test. A bot or a departed player
    // does not block the seat, so another member may claim it before the deal.
    if (holder && *holder != writer && *holder != kBot)
        return "a seat is claimed for oneself or for a bot";
    if (humanHere)
        return "the seat is held by another player";
    return std::nullopt;
}

// A free seat is stored as the empty string, which AllSeated looks for. No rule is checked here;
// HolderRefusal answers that separately.
void AuthorityRoom::SetHolder(int seat, std::optional<std::string> holder) {
    _holders[static_cast<std::size_t>(seat)] = holder.value_or("");
}

int AuthorityRoom::AudienceOf(std::string_view nickname) const {
    // Free seats are stored as "", so without this test an empty nickname would match the first
    // free seat.
    if (nickname.empty() || nickname == kBot)
        return kSpectator;
    for (int seat = 0; seat < Players(); ++seat)
        if (_holders[static_cast<std::size_t>(seat)] == nickname)
            return seat;
    return kSpectator;
}

bool AuthorityRoom::AllSeated() const {
    for (int seat = 0; seat < Players(); ++seat)
        if (_holders[static_cast<std::size_t>(seat)].empty())
            return false;
    return true;
}

std::string AuthorityRoom::ViewText(int audience, std::string_view key) const {
    const Rules::RoomValue view =
        SeatView(audience, key, ValueAt(_truth, key), _game->Hidden(audience), _game->Over());
    return std::holds_alternative<std::monostate>(view) ? std::string() : ValueText(view);
}

// The object is put together by hand because ViewText already returns wire text. The first
// difference opens the brace and later ones add a comma, as in {"a":1,"b":null}, where null clears
// a key the new audience sees nothing of.
std::string AuthorityRoom::SwitchText(int from, int to) const {
    if (from == to)
        return {};
    std::string text;
    for (const auto& [key, value] : _truth) {
        const std::string before = ViewText(from, key);
        std::string after = ViewText(to, key);
        if (before == after)
            continue;
        text += text.empty() ? '{' : ',';
        text += nlohmann::json(key).dump() + ':' + (after.empty() ? "null" : after);
    }
    return text.empty() ? text : text + '}';
}

double AuthorityRoom::TurnSeconds() const {
    const bool fast = _request.speed == 1;
    if (_request.game == "sdm")
        return fast ? 4 : 10;
    if (_request.game == "tbl")
        return fast ? 10 : 20;
    return fast ? 4 : 6;
}

double AuthorityRoom::BotSeconds() const {
    // A table of two ignores the speed setting for its bots.
    if (Players() == 2)
        return 0.5;
    return _request.speed == 1 ? 1.0 : 1.5;
}

// The step is tested before the turn, so a move that arrives too late is answered with StaleStep
// even if the turn has passed on. After a successful move, Run carries out the transitions that
// follow and sets the next deadline.
ErrorCode AuthorityRoom::Move(std::string_view nickname, int actor,
                              const Messages::MoveMessage& move, double now,
                              const Presence& present, std::vector<ViewChange>& out) {
    const int seat = AudienceOf(nickname);
    if (seat == kSpectator)
        return ErrorCode::NotSeated;
    if (move.step != _game->Step())
        return ErrorCode::StaleStep;
    // A failed room and a table with a free seat also answer NotYourTurn.
    if (!_failure.empty() || !AllSeated() || !_game->Decides() || _game->Current() != seat)
        return ErrorCode::NotYourTurn;
    ErrorCode refused = ErrorCode::None;
    // The move is made inside Apply because Apply must read the hidden cards before the position
    // changes. A refusal travels out through `refused`, and the empty result makes Apply leave
    // _truth and `out` alone.
    Apply(
        actor,
        [&]() -> std::optional<Rules::RoomProperties> {
            Rules::RoomProperties write;
            refused = _game->Play(move, write);
            if (refused != ErrorCode::None)
                return std::nullopt;
            return write;
        },
        now, out);
    if (refused != ErrorCode::None)
        return refused;
    // This deadline belonged to the decision just made; Run sets a fresh one.
    _due.reset();
    Run(now, present, out);
    return ErrorCode::None;
}

// Each pass makes one transition or handles one decision. Transitions follow each other at once,
// but a timed move clears the deadline and the next decision starts a new one, so a call makes at
// most one bot or time-out move. Returning early while waiting on a deadline keeps _due; leaving
// the loop clears it.
void AuthorityRoom::Run(double now, const Presence& present, std::vector<ViewChange>& out) {
    if (!_failure.empty())
        return;
    try {
        while (AllSeated()) {
            if (!_game->Decides()) {
                if (_game->Halted())
                    break;
                const bool deal = _game->Starts();
                // Only a deal draws from the seed source; other transitions are passed 0.
                const std::int32_t seed = deal ? _seeds() : 0;
                if (deal)
                    _dealShownAt = now + kDealShowSeconds;
                // From here on HolderRefusal applies its stricter rules for seats.
                _dealt = true;
                Apply(
                    0, [&] { return std::optional(_game->Advance(seed)); }, now, out);
                continue;
            }
            const std::string& holder = _holders[static_cast<std::size_t>(_game->Current())];
            const bool bot = holder == kBot;
            // Presence is not asked for a bot. Dropping the deadline gives a returning player the
            // full time again.
            if (!bot && !present(holder)) {
                // The table waits for the player to come back or for the master's bot.
                _due.reset();
                return;
            }
            // A deadline holds for one step. If the step has changed since it was set, it is
            // replaced rather than acted on.
            if (!_due || _dueStep != _game->Step()) {
                // Counts from the later of now and the moment the deal is shown. For a human at
                // "sdm" with speed 1, a deal at time 100 puts the start at 103 and the deadline at
                // 103 + 4 + 2 = 109.
                _due = std::max(now, _dealShownAt) +
                       (bot ? BotSeconds() : TurnSeconds() + kTurnSlackSeconds);
                _dueStep = _game->Step();
                return;
            }
            if (now < *_due)
                return;
            _due.reset();
            Apply(
                0, [&] { return std::optional(bot ? _game->BotMove() : _game->TimeOutMove()); },
                now, out);
        }
    } catch (const std::exception& error) {
        // Once this text is set, Run returns at once and Move refuses every seated player's move.
        _failure = error.what();
    }
    _due.reset();
}

// Carries out `change` and works out each audience's difference. The hidden cards and the over
// flag must be read before the call, since the game changes its position in place and the old
// views could not be rebuilt afterwards.
void AuthorityRoom::Apply(int actor,
                          const std::function<std::optional<Rules::RoomProperties>()>& change,
                          double now, std::vector<ViewChange>& out) {
    const int players = Players();
    // One slot for spectators and one for each of up to four seats; audience a sits at a + 1, so
    // kSpectator lands on 0.
    std::array<std::uint64_t, 5> hiddenBefore{};
    for (int a = kSpectator; a < players; ++a)
        hiddenBefore[static_cast<std::size_t>(a + 1)] = _game->Hidden(a);
    const bool overBefore = _game->Over();
    const bool starts = _game->Starts();
    // The record must begin before the change, so that its "create" line shows the room as it
    // stood before the deal.
    if (starts && _record)
        BeginRecord();
    std::optional<Rules::RoomProperties> write = change();
    if (!write)
        return;
    const bool overAfter = _game->Over();

    // The keys whose view may change: those written, those whose view follows the piles.
    std::vector<std::pair<std::string, Rules::RoomValue>> before;
    // Old values are copied before _truth is overwritten below. Pile-dependent keys are included
    // even when unwritten, because a card that becomes visible or hidden can alter their view
    // while their value stays the same.
    before.reserve(write->size() + _pileDependent.size() + 1);
    for (const auto& [key, value] : *write)
        before.emplace_back(key, ValueAt(_truth, key));
    for (const std::string& key : _pileDependent)
        if (!write->contains(key))
            before.emplace_back(key, ValueAt(_truth, key));
    // The seed's view can change just because the game is over, so it is compared even when the
    // write leaves it out.
    if (!write->contains("seed"))
        before.emplace_back("seed", ValueAt(_truth, "seed"));
    for (const auto& [key, value] : *write) {
        // An empty value in a write means removal. The key is still in `before`, so audiences that
        // saw it get the removal in their difference.
        if (std::holds_alternative<std::monostate>(value)) {
            _truth.erase(key);
            continue;
        }
        _truth[key] = value;
        if (ViewDependsOnPiles(key, value) &&
            std::find(_pileDependent.begin(), _pileDependent.end(), key) == _pileDependent.end())
            _pileDependent.push_back(key);
    }

    ViewChange& applied = out.emplace_back();
    applied.actor = actor;
    for (int a = kSpectator; a < players; ++a) {
        const std::uint64_t hiddenNow = _game->Hidden(a);
        const std::uint64_t hiddenThen = hiddenBefore[static_cast<std::size_t>(a + 1)];
        Rules::RoomProperties diff;
        for (const auto& [key, old] : before) {
            Rules::RoomValue seen = SeatView(a, key, ValueAt(_truth, key), hiddenNow, overAfter);
            // The old value is viewed with the old hidden cards and over flag, the new one with
            // the new. Comparing raw values instead would send an audience changes it may not know
            // of.
            if (seen != SeatView(a, key, old, hiddenThen, overBefore))
                diff.emplace(key, std::move(seen));
        }
        if (!diff.empty())
            AppendPropertiesText(applied.views[static_cast<std::size_t>(a + 1)], diff);
    }
    if (_record) {
        RecordWrite(actor, *write, now);
        // A transcript is closed when the game leaves its over state, not when it enters it, so
        // writes made after the decision still belong to it. An earlier transcript not yet taken
        // is replaced.
        if (overBefore && !overAfter) {
            _finished = std::move(_transcript);
            _transcript.clear();
        }
    }
    // The write is moved out last, because the recording above still reads it.
    applied.write = std::move(*write);
}

void AuthorityRoom::BeginRecord() {
    Rules::RoomProperties room = _truth;
    // The holders are kept in _holders, apart from _truth, so they are added to the copy for the
    // "create" line.
    for (int seat = 0; seat < Players(); ++seat)
        room["player" + std::to_string(seat) + "-ID"] = _holders[static_cast<std::size_t>(seat)];
    _transcript = R"({"create":)";
    AppendPropertiesText(_transcript, room);
    _transcript +=
        R"(,"maxPlayers":)" + std::to_string(Players()) + R"(,"game":")" + _request.game + "\"}\n";
}

void AuthorityRoom::RecordWrite(int actor, const Rules::RoomProperties& write, double now) {
    if (_transcript.empty())
        return;  // the game began before the record did
    // Adds one JSON line with the actor, the true write and the time given by the caller; hidden
    // cards are not masked here.
    _transcript += R"({"actor":)" + std::to_string(actor) + R"(,"props":)";
    AppendPropertiesText(_transcript, write);
    _transcript += R"(,"t":)" + nlohmann::json(now).dump() + "}\n";
}

std::optional<std::string> AuthorityRoom::TakeFinishedGame() {
    std::optional<std::string> finished;
    // The swap leaves _finished empty, so a second call returns nothing until another game is
    // finished. Moving from the optional would leave it engaged.
    finished.swap(_finished);
    return finished;
}

}  // namespace Net::Authority
