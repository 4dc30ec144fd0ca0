/*
 * Plays one room of four clients, first through set-up and then through a stream of writes or
 * moves that feeds itself. Each client says hello; seat 0 creates the room once welcomed, the
 * others join when it exists, and the fourth join raises the shared count of ready rooms. After
 * Begin, a notification of step n is what makes a seat send step n + 1, so progress rests on the
 * server's answers. Plain rooms write texts made from the step number, while authoritative rooms
 * keep a view per seat and ask it for a move. The phase is read as messages arrive and decides
 * what is counted.
 */
#include "load/load_room.hpp"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "net/authority/seat_player.hpp"
#include "net/messages/error_messages.hpp"
#include "net/messages/lobby_messages.hpp"
#include "net/messages/move_refused_message.hpp"
#include "net/messages/property_messages.hpp"
#include "net/messages/room_entry_messages.hpp"

namespace Load {

using nlohmann::json;

namespace {

// A 30-card deck and 5-card hands, as a game's "Deck" and "Hand{seat}" piles.
std::string Pile(int first, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        // Cards wrap around at 52 and are written as card / 13 and card % 13: Pile(50, 3) gives
        // "3-11", "3-12", "0-0".
        const int card = (first + i) % 52;
        if (i > 0) {
            out += ',';
        }
        out += '"' + std::to_string(card / 13) + '-' + std::to_string(card % 13) + '"';
    }
    return out + "]";
}

// Cheap look at a notification: "props" messages carry the step; the rest is parsed in full.
bool FindPropsStep(std::string_view text, int& step) {
    // Matches the exact bytes, so it relies on JSON without blanks around the colon. A false
    // result sends the text to OnControl, which parses it in full and ignores a props message.
    if (text.find("\"type\":\"props\"") == std::string_view::npos) {
        return false;
    }
    const std::string_view key = "\"step\":";
    const auto at = text.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    // Reads the digits right behind the key; from_chars stops at the comma or brace after them.
    const char* begin = text.data() + at + key.size();
    return std::from_chars(begin, text.data() + text.size(), step).ec == std::errc();
}

}  // namespace

// `_name` is declared before `_runName`, so it is built from `runName` before that string is moved
// away; swapping the two members would build the name from a moved-from string. The connections
// get a reference to this room, so it must stay at its address while they can still call it.
LoadRoom::LoadRoom(boost::asio::io_context& io, int index, std::string runName, double rate,
                   bool authoritative, LoadStats& stats, const std::atomic<Phase>& phase,
                   std::atomic<int>& readyRooms)
    : _index(index),
      _name(runName + "-" + std::to_string(index)),
      _runName(std::move(runName)),
      _rate(rate),
      _authoritative(authoritative),
      _stats(stats),
      _phase(phase),
      _readyRooms(readyRooms) {
    for (int seat = 0; seat < 4; ++seat) {
        _connections[seat] = std::make_shared<LoadConnection>(io, *this, seat);
    }
}

void LoadRoom::Connect(const boost::asio::ip::tcp::endpoint& server,
                       std::optional<boost::asio::ip::address> source) {
    for (auto& connection : _connections) {
        connection->Connect(server, source);
    }
}

void LoadRoom::Shutdown() {
    for (auto& connection : _connections) {
        connection->Shutdown();
    }
}

// The guard expects the step just before this one, so a write applies once and late copies of it
// fail the comparison. Step 5 sets state 5 and current 1, a deck from card 5 on, a "Hand1" from
// card 35 on, and expects step 4. The text depends on nothing but `step`, which makes the joint
// write of every fourth step the same from all seats.
std::string LoadRoom::WriteFor(int step) {
    const int seat = step % 4;
    std::string text = R"({"v":1,"type":"casProps","props":{"step":)" + std::to_string(step) +
                       R"(,"state":)" + std::to_string(step % 7) + R"(,"current":)" +
                       std::to_string(seat) + R"(,"Deck":)" + Pile(step, 30) + R"(,"Hand)" +
                       std::to_string(seat) + R"(":)" + Pile(step + 30, 5) + R"(,"Board":)" +
                       Pile(step + 35, 12) + R"(,"Pile0":)" + Pile(step + 47, 29) +
                       R"(},"expected":{"step":)" + std::to_string(step - 1) + "}}";
    return text;
}

void LoadRoom::OnOpen(int seat) {
    _connections[seat]->Send(
        Net::Messages::Hello{_name + "-" + std::to_string(seat), "2", ""}.ToJson().dump());
}

// Failures after the phase turned to Stopped are neither counted nor printed, so connections
// breaking off at the end do not show up as errors of the run.
void LoadRoom::OnFailure(int seat, const std::string& what) {
    if (_phase.load(std::memory_order_relaxed) != Phase::Stopped) {
        ++_stats.errors;
        std::cerr << "room " << _index << " seat " << seat << ": " << what << '\n';
    }
}

void LoadRoom::OnMessage(LoadConnection& connection, std::string_view text) {
    int step = 0;
    if (_authoritative) {
        // With exceptions switched off, bad JSON gives a discarded value that is no object; it
        // falls through to OnControl, where its empty type matches nothing.
        const json message = json::parse(text, nullptr, false);
        if (message.is_object() && (message.value("type", "") == Net::Messages::Props::kType ||
                                    message.value("type", "") == Net::Messages::Joined::kType)) {
            // A joined message goes both ways: OnView takes the room's first properties from it,
            // and OnControl below then does the join bookkeeping.
            OnView(connection, message);
        }
        if (!message.is_object() || message.value("type", "") != Net::Messages::Props::kType) {
            OnControl(connection, text);
        }
        return;
    }
    if (FindPropsStep(text, step)) {
        OnProps(connection, step);
    } else {
        OnControl(connection, text);
    }
}

void LoadRoom::OnControl(LoadConnection& connection, std::string_view text) {
    const json message = json::parse(text, nullptr, false);
    // The object test comes first because value() throws on anything but an object.
    const std::string type = message.is_object() ? message.value("type", "") : "";
    const int seat = connection.Seat();
    // Sends on the connection of seat `who`, which need not be the one whose message is being
    // handled.
    auto join = [&](int who) {
        _connections[who]->Send(Net::Messages::Join{_name, ""}.ToJson().dump());
    };
    if (type == Net::Messages::Welcome::kType) {
        // Welcomes may arrive before or after the room exists. A seat welcomed early is just
        // marked here and joins when seat 0's joined message comes; one welcomed later finds
        // `_created` set and joins at once.
        _welcomed[seat] = true;
        if (seat == 0) {
            // Invisible: the lobby's room list does not change with every load room.
            Net::Messages::Create create;
            create.room = _name;
            create.maxPlayers = 4;
            create.visible = false;
            if (_authoritative) {
                create.authority = Net::Messages::AuthorityRequest{"cre", 0};
            } else {
                // Step 0 has to be there from the start, since the first write expects it.
                create.props = {{"step", 0}};
            }
            _connections[0]->Send(create.ToJson().dump());
        } else if (_created) {
            join(seat);
        }
    } else if (type == Net::Messages::Joined::kType) {
        if (_authoritative) {
            // Claims the seat under the same name that OnOpen gave in its hello.
            const std::string key = "player" + std::to_string(seat);
            connection.Send(
                Net::Messages::SetProps{{{key + "-ID", _name + "-" + std::to_string(seat)},
                                         {key + "-Name", std::string("load")}}}
                    .ToJson()
                    .dump());
        }
        if (seat == 0) {
            // Seat 0's joined message is the sign that the room exists, so the seats that were
            // waiting can be let in now.
            _created = true;
            for (int other = 1; other < 4; ++other) {
                if (_welcomed[other]) {
                    join(other);
                }
            }
        }
        // Compares for equality, so the room reports itself ready a single time, at the fourth
        // joined message.
        if (++_joined == 4) {
            _readyRooms.fetch_add(1);
        }
    } else if (type == Net::Messages::Error::kType ||
               type == Net::Messages::Failed::kCreateFailed ||
               type == Net::Messages::Failed::kJoinFailed ||
               type == Net::Messages::MoveRefusedMessage::kType) {
        OnFailure(seat, std::string(text));
    }
}

// The start time and offset must be in place before the first write is scheduled, because its slot
// is worked out from them. Until `_running` is set, notifications are counted by phase but lead to
// no new write.
void LoadRoom::Begin(Clock::time_point begin, Clock::duration offset) {
    _running = true;
    _begin = begin;
    _offset = offset;
    if (_authoritative) {
        for (auto& connection : _connections) {
            TryMove(*connection);
        }
        return;
    }
    for (auto& connection : _connections) {
        // Step 1 belongs to seat 1 alone; the other seats come in when notifications reach them.
        if (Writes(connection->Seat(), 1)) {
            ScheduleWrite(*connection, 1);
        }
    }
}

Phase LoadRoom::CountNotification(LoadConnection& connection, int step) {
    const Phase phase = _phase.load(std::memory_order_relaxed);
    const bool measuring = phase == Phase::Measuring;
    if (measuring) {
        ++_stats.notifications;
    }
    // All four clients hear of the same step, and the first to bring a new one counts the write:
    // one step gives four notifications and one write. `_appliedStep` moves on outside the
    // measured window too, so a step first seen in warm-up is not counted later.
    if (step > _appliedStep) {
        _appliedStep = step;
        if (measuring) {
            ++_stats.writes;
        }
    }
    // Latency runs from a client's own send to its own notification of that step. On a joint step
    // each of the four has it pending, so each adds a sample, whichever write was applied.
    if (connection.pendingStep == step) {
        if (measuring) {
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                    Clock::now() - connection.sentAt)
                                    .count();
            // 32 bits of microseconds hold about 71 minutes.
            _stats.latencyMicros.push_back(static_cast<std::uint32_t>(micros));
        }
        // Cleared in every phase, so no step stays pending after its notification came.
        connection.pendingStep = 0;
    }
    // Handing back the phase lets the caller act on the same value that was counted, even if
    // another thread changes it meanwhile.
    return phase;
}

void LoadRoom::OnProps(LoadConnection& connection, int step) {
    const Phase phase = CountNotification(connection, step);
    if (!_running || phase == Phase::Stopped) {
        return;
    }
    // After step 3 all four seats write step 4; after step 4 seat 1 alone writes step 5.
    if (Writes(connection.Seat(), step + 1)) {
        ScheduleWrite(connection, step + 1);
    }
}

void LoadRoom::ScheduleWrite(LoadConnection& connection, int step) {
    // The pending step and the send time are set when `make` runs, so waiting for the slot is no
    // part of the latency. The lambda keeps plain references to the room and the connection, and
    // both must outlive it.
    auto make = [this, &connection, step] {
        connection.pendingStep = step;
        connection.sentAt = Clock::now();
        return WriteFor(step);
    };
    if (_rate <= 0) {
        connection.Send(make());
        return;
    }
    // Slots are counted from the common start, not from the last notification, so delays do not
    // add up: at rate 2, step 5 is due 2.5 seconds after begin plus offset.
    const auto slot =
        _begin + _offset +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step / _rate));
    connection.SendAt(slot, make);
}

void LoadRoom::OnView(LoadConnection& connection, const json& message) {
    const int seat = connection.Seat();
    // Each seat has a view of its own, built up from what that seat was sent and never shared with
    // the others.
    Rules::RoomProperties& view = _views[static_cast<std::size_t>(seat)];
    if (message.at("type") == Net::Messages::Joined::kType) {
        Net::Authority::ApplyProps(view, message.at("room").at("props"));
        return;
    }
    const json& props = message.at("props");
    // The view must be up to date before TryMove below, which picks the move from it.
    Net::Authority::ApplyProps(view, props);
    const auto found = props.find("step");
    if (found == props.end() || !found->is_number_integer()) {
        return;  // a seat claim
    }
    const int step = found->get<int>();
    const Phase phase = CountNotification(connection, step);
    if (_running && phase != Phase::Stopped) {
        TryMove(connection);
    }
}

void LoadRoom::TryMove(LoadConnection& connection) {
    const int seat = connection.Seat();
    const Rules::RoomProperties& view = _views[static_cast<std::size_t>(seat)];
    const auto step = view.find("step");
    // Begin and a notification may both ask for a move at the same step; `_movedAt` lets a seat
    // answer a step once. It starts at -1.
    if (step == view.end() || !std::holds_alternative<std::int32_t>(step->second) ||
        std::get<std::int32_t>(step->second) == _movedAt[static_cast<std::size_t>(seat)]) {
        return;
    }
    const int at = std::get<std::int32_t>(step->second);
    const auto move = Net::Authority::SeatMove("cre", 4, seat, view, at);
    if (!move) {
        return;
    }
    // Marked after a move was found, so a seat that had none can be asked again at this step.
    _movedAt[static_cast<std::size_t>(seat)] = at;
    if (_phase.load(std::memory_order_relaxed) == Phase::Measuring) {
        // Counts the move when it is chosen, which with a rate may be well before its slot.
        ++_stats.moves;
    }
    std::string text = move->ToJson().dump();
    auto make = [&connection, at, text = std::move(text)] {
        // The move is timed until the notification of the step after the one it was chosen at.
        connection.pendingStep = at + 1;
        connection.sentAt = Clock::now();
        return text;
    };
    // Counts the moves of all four seats together, so `_rate` paces the room and not each seat: at
    // rate 2 the third move is due after 1.5 seconds.
    ++_moves;
    if (_rate <= 0) {
        connection.Send(make());
        return;
    }
    const auto slot =
        _begin + _offset +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_moves / _rate));
    connection.SendAt(slot, make);
}

}  // namespace Load
