/*
 * Replays recorded games against the rules and says whether each write is one the rules could have
 * produced. CheckDirectory reads the record files and passes their text to Check, which parses the
 * lines, picks the game and starts Judge for it. Judge carries the room forward write by write, so
 * a write is judged against the position its predecessors left. A failed check throws, and Check
 * turns the exception into the reason of the verdict, so one refused record does not stop the
 * others.
 */
#include "sim/record_referee.hpp"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/authority/room_value_text.hpp"
#include "rules/games.hpp"

namespace Sim {

namespace {

using Rules::RoomProperties;
using Rules::RoomValue;

struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

RoomValue ValueOf(const std::string& key, const nlohmann::json& value) {
    if (value.is_null())
        return std::monostate{};
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<std::int32_t>();
    if (value.is_string())
        return value.get<std::string>();
    // all_of holds for an empty array, so [] becomes an empty list; one element that is no string
    // refuses the value.
    if (value.is_array() && std::all_of(value.begin(), value.end(),
                                        [](const nlohmann::json& e) { return e.is_string(); }))
        return value.get<std::vector<std::string>>();
    throw Refusal(key + " holds no room value: " + value.dump());
}

RoomProperties PropertiesOf(const nlohmann::json& object) {
    if (!object.is_object())
        throw Refusal("no properties object: " + object.dump());
    RoomProperties properties;
    for (const auto& [key, value] : object.items())
        properties[key] = ValueOf(key, value);
    return properties;
}

void ApplyWrite(RoomProperties& room, const RoomProperties& write) {
    for (const auto& [key, value] : write) {
        // A null deletes the key instead of being stored.
        if (std::holds_alternative<std::monostate>(value))
            room.erase(key);
        else
            room[key] = value;
    }
}

std::string Text(const RoomProperties& properties) {
    std::string text;
    Net::Authority::AppendPropertiesText(text, properties);
    return text;
}

bool IsBotSeat(const RoomProperties& room, int seat) {
    return Rules::TextOr(room, "player" + std::to_string(seat) + "-ID") == "-1";
}

// Keys only a state write changes.
bool IsPositionKey(std::string_view key) {
    return key == "step" || key == "Deck" || key == "Board" || key.starts_with("Hand") ||
           key == "Pile0" || key == "Pile1" || key.starts_with("Meld");
}

// The decision a recorded write made, found among the legal moves by the write it gives.
template <class G>
std::optional<typename G::Move> RecordedMove(const typename G::Position& before,
                                             const RoomProperties& write,
                                             const RoomProperties& roomAfter) {
    if constexpr (std::is_same_v<G, Rules::TablanetGame>) {
        // A capture names its board cards in the order they were picked, so it is read back
        // from the room rather than found among the moves in board order.
        const auto after = G::FromRoom(roomAfter, before.players);
        // The room after the write tells the kind of move: state Taken means a capture, any other
        // a card given.
        const auto kind = after.GetState() == Rules::Tablanet::State::Taken
                              ? Rules::Tablanet::MoveKind::Take
                              : Rules::Tablanet::MoveKind::Give;
        const Rules::Tablanet::Move move{kind, after.handCard, after.boardCards};
        // Reading the move back proves nothing yet: it has to be legal and, applied to before,
        // give exactly this write.
        if (G::IsLegal(before, move) &&
            G::Writes(before, Rules::Tablanet::Apply(before, move)) == write)
            return move;
    } else {
        for (const auto& move : G::Legal(before)) {
            auto after = before;
            G::ApplyInPlace(after, move);
            if (G::Writes(before, after) == write)
                return move;
        }
    }
    return std::nullopt;
}

// Walks the writes in order with room as the running state. A write without a state key may not
// touch position keys. One made where a player decides must match a legal move, and any other must
// equal what the rules write by themselves. The first failure throws, with verdict.writes already
// holding the number of the failing write, counted from 1.
template <class G>
void Judge(const RoomProperties& create, int players, const std::vector<RoomProperties>& writes,
           RecordReferee::Verdict& verdict) {
    RoomProperties room = create;
    Rules::BotContext bots(1);
    for (const RoomProperties& write : writes) {
        ++verdict.writes;
        if (!write.contains("state")) {
            for (const auto& [key, value] : write)
                if (IsPositionKey(key))
                    throw Refusal(key + " changes outside a state write");
            ApplyWrite(room, write);
            continue;
        }
        const auto before = G::FromRoom(room, players);
        if (G::Decides(before)) {
            ++verdict.decisions;
            RoomProperties after = room;
            ApplyWrite(after, write);
            const auto move = RecordedMove<G>(before, write, after);
            if (!move)
                throw Refusal("no legal move of seat " + std::to_string(before.current) +
                              " at step " + std::to_string(before.step) + " writes this");
            if (IsBotSeat(room, before.current)) {
                // A copy of the generator from before the choice. If the bot drew no number, both
                // yield the same next one, the choice depends on nothing random, and it must equal
                // the recorded move. If they differ, the bot drew from a generator seeded here
                // with 1, which need not match the recorded game's, so the choice is not judged.
                auto untouched = bots.random;
                const auto choice = G::Bot(before, bots);
                if (untouched.Next() == bots.random.Next()) {
                    ++verdict.botChoices;
                    if (!(choice == *move))
                        throw Refusal("the bot of seat " + std::to_string(before.current) +
                                      " chooses otherwise at step " + std::to_string(before.step));
                }
            }
        } else {
            // What the bots remember belongs to one game, so it is dropped when the next one
            // starts.
            if (G::Starts(before))
                bots.memory.Clear();
            auto after = before;
            // The seed comes from the recorded write, so that whatever the rules draw from it
            // replays with the recorded outcome; a write without one gets 0.
            G::AdvanceInPlace(after, Rules::IntOr(write, "seed", 0));
            const RoomProperties expected = G::Writes(before, after);
            if (expected != write)
                throw Refusal("the rules write " + Text(expected) + " at step " +
                              std::to_string(before.step));
        }
        // Last, since the checks above need the room from before the write.
        ApplyWrite(room, write);
    }
}

// The rules' code of a record: the first line's "game" code, else the room's "game" number.
std::string GameCode(const nlohmann::json& first, const RoomProperties& create) {
    if (const auto game = first.find("game"); game != first.end() && game->is_string())
        return game->get<std::string>();
    static const char* const byNumber[] = {Rules::SevensGame::kCode, Rules::TablanetGame::kCode,
                                           Rules::MaumauGame::kCode, Rules::CrazyEightsGame::kCode,
                                           Rules::RemiGame::kCode};
    // A missing number reads as -1 and is refused like other values outside the table; 1, for
    // example, gives the code of TablanetGame.
    const int number = Rules::IntOr(create, "game", -1);
    if (number < 0 || number >= static_cast<int>(std::size(byNumber)))
        throw Refusal("the first line names no game");
    return byNumber[number];
}

}  // namespace

RecordReferee::Verdict RecordReferee::Check(std::string_view transcript) {
    Verdict verdict;
    std::istringstream lines{std::string(transcript)};
    std::string line;
    RoomProperties create;
    int players = 0;
    std::string code;
    std::vector<RoomProperties> writes;
    int number = 0;
    try {
        while (std::getline(lines, line)) {
            // Empty lines count too, so the number in a message is that of the line in the
            // transcript.
            ++number;
            if (line.empty())
                continue;
            // With exceptions off, malformed JSON gives a discarded value, which is no object and
            // so is refused below.
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object())
                throw Refusal("line " + std::to_string(number) + " is no JSON object");
            // An empty code marks that the opening line is still to be read; it has to come before
            // any write.
            if (code.empty()) {
                if (!entry.contains("create") ||
                    !entry.value("maxPlayers", nlohmann::json()).is_number_integer())
                    throw Refusal("the first line holds no create and maxPlayers");
                create = PropertiesOf(entry.at("create"));
                players = entry.at("maxPlayers").get<int>();
                code = GameCode(entry, create);
                continue;
            }
            if (!entry.contains("props"))
                throw Refusal("line " + std::to_string(number) + " holds no props");
            // Writes are gathered first and judged after the last line, so a malformed line
            // refuses the record before any write is counted.
            writes.push_back(PropertiesOf(entry.at("props")));
        }
        if (code.empty())
            throw Refusal("the record is empty");
        if (writes.empty())
            throw Refusal("the record holds no write");
        if (players != 2 && players != 4)
            throw Refusal("a table of " + std::to_string(players) + " seats");
        if (code == Rules::CrazyEightsGame::kCode)
            Judge<Rules::CrazyEightsGame>(create, players, writes, verdict);
        else if (code == Rules::MaumauGame::kCode)
            Judge<Rules::MaumauGame>(create, players, writes, verdict);
        else if (code == Rules::SevensGame::kCode)
            Judge<Rules::SevensGame>(create, players, writes, verdict);
        else if (code == Rules::TablanetGame::kCode)
            Judge<Rules::TablanetGame>(create, players, writes, verdict);
        else if (code == Rules::RemiGame::kCode)
            Judge<Rules::RemiGame>(create, players, writes, verdict);
        else
            throw Refusal("no game " + code);
        verdict.accepted = true;
    } catch (const std::exception& error) {
        // A write that makes no position (a card twice, a malformed name) counts like any other.
        verdict.why = verdict.writes > 0
                          ? "write " + std::to_string(verdict.writes) + ": " + error.what()
                          : std::string(error.what());
    }
    return verdict;
}

RecordReferee::Totals RecordReferee::CheckDirectory(const std::filesystem::path& directory,
                                                    std::ostream& out) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // A failed step ends the loop through error, which is looked at after it; a directory that
    // cannot be opened takes the same path.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".jsonl")
            files.push_back(it->path());
    if (error)
        throw std::runtime_error("cannot read " + directory.string() + ": " + error.message());
    // Directory order is unspecified; sorting keeps the output in the same order from run to run.
    std::sort(files.begin(), files.end());
    Totals totals;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ++totals.checked;
        // A file that did not open leaves in false. An empty one gets as far as Check and is
        // refused there as an empty record.
        const Verdict verdict = in ? Check(text.str()) : Verdict{false, "cannot be read"};
        out << file.filename().string() << ": ";
        if (verdict.accepted) {
            out << "ok (" << verdict.writes << " writes, " << verdict.decisions << " decisions)\n";
        } else {
            ++totals.failed;
            out << "refused: " << verdict.why << '\n';
        }
    }
    out << "checked=" << totals.checked << " failed=" << totals.failed << '\n';
    return totals;
}

}  // namespace Sim
