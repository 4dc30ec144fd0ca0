/*
 * Runs one loop's share of a room server: JSON messages come in, rooms change, and encoded frames
 * go out in batches. Message checks rate and size, then passes plain property writes straight to
 * WriteProperties and the rest to Dispatch. The handlers change rooms and queue frames, which
 * Flush sends after nickname changes are logged and changed rooms stored. Names, counts and the
 * room list shared between loops are changed under the lock of ServerShared. A request for another
 * loop's room moves there with its connection; one for another node waits for the cluster's
 * answer.
 */
#include "net/server_core.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/authority/authority_room.hpp"
#include "net/authority/game_recorder.hpp"
#include "net/authority/room_value_text.hpp"
#include "net/binding_store.hpp"
#include "net/binding_table.hpp"
#include "net/cluster_directory.hpp"
#include "net/frame_pool.hpp"
#include "net/message_rate_limit.hpp"
#include "net/messages/authority_request.hpp"
#include "net/messages/call_messages.hpp"
#include "net/messages/error_messages.hpp"
#include "net/messages/fields.hpp"
#include "net/messages/lobby_messages.hpp"
#include "net/messages/member_messages.hpp"
#include "net/messages/move_message.hpp"
#include "net/messages/move_refused_message.hpp"
#include "net/messages/property_messages.hpp"
#include "net/messages/room_entry_messages.hpp"
#include "net/protocol.hpp"
#include "net/rate_budgets.hpp"
#include "net/room_properties.hpp"
#include "net/secure_random.hpp"
#include "net/server_shared.hpp"
#include "net/write_parser.hpp"

namespace Net {

namespace {

using Json = nlohmann::json;

struct Connection;

// The link points into the core's unordered_map of connections, whose elements keep their address
// when others come and go. Forget takes the member out of its room before it erases the entry, so
// a link found in a room can be followed.
struct Member {
    int actor = 0;
    ConnectionId connection = 0;
    std::string nickname;
    Connection* link = nullptr;  // the connection's entry, which outlives its membership
};

// Owned by the core's map from order to room. The table by name, the timers and the members'
// connections hold plain pointers to it, so a room may go only through RemoveRoom, once it has no
// members.
struct Room {
    std::uint64_t order = 0;
    std::string name;
    std::string code;  // a join code: the room is found only by name and code, never listed
    std::string key;   // in the table of rooms by name
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    RoomProperties properties;
    std::vector<std::string> lobbyKeys;
    std::string creatorAddress;  // the room counts against these until it is removed
    std::string creatorNickname;
    std::string listEntry;        // this room's entry of the room list; empty when out of date
    std::vector<Member> members;  // in joining order: the front has been here longest
    int master = 0;
    int nextActor = 1;
    // Kept without members since this time (ServerCore::SetRoomGrace).
    std::optional<double> emptySince;
    // The master before the room emptied, the server restarted or its connection dropped: it
    // takes the role back when it returns (after a drop, within the room grace).
    std::string formerMaster;
    // Without a value there is no deadline, and the former master takes the role back whenever it
    // joins again. A deadline is set only when the master drops out of a room that still has other
    // members.
    std::optional<double> formerMasterUntil;
    // Set when the server runs the room's game; its timer's place among the rooms' timers.
    std::unique_ptr<Authority::AuthorityRoom> authority;
    // Keeping the iterator lets Schedule and RemoveRoom take out this room's entry without a
    // search; a multimap's iterators stay valid while other entries change. It has to be reset
    // whenever the entry is erased.
    std::optional<std::multimap<double, Room*>::iterator> timer;
    // Seats promised to players sent here by another node of the cluster, by ticket.
    struct Reservation {
        std::string nickname;
        double until = 0;
    };
    std::unordered_map<std::string, Reservation> reservations;

    // Members and the seats still promised (ones past their time are dropped).
    int Taken(double now) {
        // A ticket still counts at the very moment it ends. With 3 members and two tickets that
        // run until 100 and 110, a call at 105 drops the first and returns 4.
        std::erase_if(reservations, [now](const auto& entry) { return entry.second.until < now; });
        return static_cast<int>(members.size() + reservations.size());
    }

    Member* Find(int actor) {
        auto it = std::find_if(members.begin(), members.end(),
                               [actor](const Member& m) { return m.actor == actor; });
        return it == members.end() ? nullptr : &*it;
    }
    bool Listed(std::string_view key) const {
        return std::find(lobbyKeys.begin(), lobbyKeys.end(), key) != lobbyKeys.end();
    }
};

struct Connection {
    ConnectionId id = 0;
    std::string address;
    bool welcomed = false;
    std::string nickname;
    Room* room = nullptr;
    int actor = 0;
    std::vector<Frame> pending;
    std::size_t pendingBytes = 0;
    // True while the id stands in the flush list, so a connection has one place there however many
    // frames it gets.
    bool queued = false;
    bool overflowed = false;  // being closed: nothing more is read or sent
    // Waiting for the cluster's answer to its request: what it sends meanwhile waits too.
    bool waiting = false;
    // Texts that came during the wait, in order. They are not charged to the rate or counted in
    // the statistics until Resume feeds them to Message again.
    std::vector<std::string> held;
    std::string closeReason;
    // The budget of its sender (RateBudgets): its address, then its nickname.
    MessageRateLimit* rate = nullptr;
    std::string rateKey;
    // Bytes it wrote into its room (properties, calls) in this and the last window of
    // RoomTraffic::kWindowSeconds: a member that floods the room is not made master.
    struct RoomTraffic {
        static constexpr double kWindowSeconds = 5;
        double windowStart = 0;
        std::size_t current = 0;
        std::size_t previous = 0;

        // The window starts with a write, not on a fixed grid. If it began at 0 and holds 300
        // bytes, a write at 6 moves the 300 to previous and starts a window at 6; a write at 11
        // finds the 300 too old and sets previous to 0.
        void Add(std::size_t bytes, double now) {
            if (now - windowStart >= kWindowSeconds) {
                previous = now - windowStart < 2 * kWindowSeconds ? current : 0;
                current = 0;
                windowStart = now;
            }
            current += bytes;
        }
        // Reads without rolling the window over, so it makes the same distinctions by time. With a
        // start of 0, 40000 bytes in current and 30000 in previous, it gives 70000 at 4, 40000 at
        // 7 and 0 from 10 on.
        std::size_t Recent(double now) const {
            if (now - windowStart >= 2 * kWindowSeconds) {
                return 0;
            }
            return now - windowStart >= kWindowSeconds ? current : current + previous;
        }
    } roomTraffic;
};

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One text is shared by the queues of all its receivers, so it is const: a change made for one
// would reach the others.
Frame MakeFrame(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

Frame Encode(const Json& message) {
    return MakeFrame(message.dump());
}

// Letters that survive being read aloud or typed from a phone: no 0/o, 1/l/i.
std::string NewJoinCode() {
    static constexpr std::string_view alphabet = "abcdefghjkmnpqrstuvwxyz23456789";
    constexpr std::size_t kLength = 10;
    // 256 is no multiple of the alphabet's size: bytes above the last multiple are dropped,
    // or they would favour the alphabet's start.
    constexpr std::size_t kUnbiased = 256 - 256 % alphabet.size();
    std::string code;
    while (code.size() < kLength) {
        for (const char byte : SecureRandom::Bytes(kLength)) {
            const auto value = static_cast<unsigned char>(byte);
            // The alphabet has 31 characters and 31 * 8 = 248, so bytes 248 to 255 are skipped;
            // 247 still counts and gives 247 % 31 = 30, the last character. When skipped bytes
            // leave the code short, the outer loop fetches ten more.
            if (value < kUnbiased && code.size() < kLength) {
                code.push_back(alphabet[value % alphabet.size()]);
            }
        }
    }
    return code;
}

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A refused request: the code goes back to the sender in the reply named by the caller.
struct Refusal {
    ErrorCode code;
    std::string message;
};

}  // namespace

class ServerCore::Impl {
  public:
    // Given no shared state, the core makes its own. That relies on _ownShared being declared
    // before _shared, since members are initialised in the order of their declaration and the
    // reference is bound to what the pointer owns. An empty handover marks a core that has no
    // other loops beside it.
    Impl(ServerLimits limits, ConnectionSink& sink, ServerShared* shared, int loop,
         Handover handover)
        : _limits(limits),
          _sink(sink),
          _ownShared(shared == nullptr ? std::make_unique<ServerShared>(limits) : nullptr),
          _shared(shared == nullptr ? *_ownShared : *shared),
          _loop(loop),
          _handover(std::move(handover)) {}

    // A known id is ignored, so a connection is counted once against its address. The count is
    // taken under the lock, while the refusal and the log line come after it is released.
    void Open(ConnectionId id, std::string_view address) {
        if (_connections.contains(id)) {
            return;
        }
        bool admitted = false;
        {
            auto lock = _shared.Lock();
            admitted = _shared.AddConnection(std::string(address));
        }
        if (!admitted) {
            RefuseOpen(id, address);
            return;
        }
        Connection& connection = _connections[id];
        connection.id = id;
        connection.address = address;
        // Until a hello succeeds the connection draws on the budget of its address; Hello then
        // switches it to the one of its nickname.
        UseRate(connection, RateBudgets::AddressKey(connection.address));
        Log("open " + std::to_string(id) + " from " + std::string(address));
    }

    void RefuseOpen(ConnectionId id, std::string_view address) {
        Log("refused connection " + std::to_string(id) + " from " + std::string(address) +
            ": too many connections");
        // The refused connection has no entry and so no queue: the error goes straight to the
        // sink, which is then told to close it.
        std::vector<Frame> frames{Encode(Messages::Error{
            ErrorCode::TooManyConnections, "too many connections from this address", "open"}
                                             .ToJson())};
        _sink.SendBatch(id, frames);
        _sink.Close(id, "too many connections");
    }

    void Message(ConnectionId id, std::string_view text) {
        auto found = _connections.find(id);
        if (found == _connections.end() || found->second.overflowed) {
            return;
        }
        Connection& connection = found->second;
        if (connection.waiting) {
            connection.held.emplace_back(text);
            return;
        }
        // The time and, further down, the size of the message are kept in members, because
        // handlers deeper in the call charge them to the rate or add them to the room traffic.
        _messageTime = _seconds();
        _stats.messagesIn.Add();
        _stats.bytesIn.Add(text.size());
        // The rate comes before the size check and any parsing, so that even an oversized text is
        // charged, and one over the budget costs no parse.
        if (!WithinRate(connection, text.size())) {
            return;
        }
        _messageBytes = text.size();
        if (text.size() > _limits.maxMessageBytes) {
            SendError(connection, ErrorCode::MessageTooLarge,
                      "message over " + std::to_string(_limits.maxMessageBytes) + " bytes", "");
            return;
        }
        // Nearly all traffic is property writes in the plain form: they skip the JSON document.
        // Anything the write reader refuses takes the general path below.
        if (connection.welcomed && connection.room != nullptr && _writeParser.Parse(text)) {
            // Being welcomed and in a room are the conditions Dispatch would have checked for a
            // write. The protocol version and the form of the message are left to the parser here,
            // and both routes meet in WriteProperties.
            WriteProperties(connection, _writeParser.Write());
            return;
        }
        // With exceptions turned off, a malformed text gives a discarded value instead of a throw.
        Json message = Json::parse(text, nullptr, false);
        if (message.is_discarded() || !message.is_object()) {
            SendError(connection, ErrorCode::BadMessage, "not a JSON object", "");
            return;
        }
        auto type = message.find("type");
        if (type == message.end() || !type->is_string()) {
            SendError(connection, ErrorCode::BadMessage, "no message type", "");
            return;
        }
        const std::string& kind = type->get_ref<const std::string&>();
        auto version = message.find("v");
        if (version == message.end() || !version->is_number_integer() ||
            version->get<std::int64_t>() < Protocol::Version ||
            version->get<std::int64_t>() > Protocol::HighestVersion) {
            SendError(connection, ErrorCode::BadVersion,
                      "protocol version " + std::to_string(Protocol::Version) + " to " +
                          std::to_string(Protocol::HighestVersion) + " expected",
                      kind);
            return;
        }
        Dispatch(connection, kind, message);
    }

    // The id may be gone already, because Flush and TakeOver forget a connection before they ask
    // the sink to close it.
    void Close(ConnectionId id) {
        auto found = _connections.find(id);
        if (found == _connections.end()) {
            return;
        }
        Forget(found->second);
    }

    // The order of the steps matters. Expiry and due games come first, since they queue frames and
    // change the room list. Closing connections does so too, as their rooms lose members. Then the
    // lobby gets its list and the store the changed rooms, and only after that are frames sent, so
    // no client reads of a room change before the store was given it.
    void Flush() {
        LogBindings();
        ExpireRooms();
        RunDueRooms();
        _stats.rooms.Set(_rooms.size());
        _stats.connections.Set(_connections.size());
        _stats.members.Set(_members);
        // Forgetting a connection queues notices to the rest of its room, which may overrun
        // another send queue and add a new id. The list is therefore swapped out before it is
        // walked, and the loop repeats until it stays empty.
        while (!_overflowed.empty()) {
            std::vector<ConnectionId> closing;
            closing.swap(_overflowed);
            for (ConnectionId id : closing) {
                auto found = _connections.find(id);
                if (found == _connections.end()) {
                    continue;
                }
                // Copied, because Forget erases the entry that holds the reason.
                const std::string reason = found->second.closeReason;
                Log("closing " + std::to_string(id) + ": " + reason);
                Forget(found->second);
                _sink.Close(id, reason);
            }
        }
        PublishRoomList();
        // The version also shows changes that other loops published. Publishing this core's own
        // changes just before means that both go out in one list, and one frame serves the whole
        // lobby.
        if (const std::uint64_t version = _shared.Version(); version != _sentListVersion) {
            _sentListVersion = version;
            if (!_lobby.empty()) {
                Frame list = RoomListFrame();
                for (ConnectionId id : _lobby) {
                    Queue(_connections.at(id), list);
                }
            }
        }
        SaveChangedRooms();
        std::vector<ConnectionId> sending;
        sending.swap(_flushList);
        for (ConnectionId id : sending) {
            auto found = _connections.find(id);
            if (found == _connections.end()) {
                continue;
            }
            Connection& connection = found->second;
            // Cleared before the send, so that a frame queued from now on puts the connection on
            // the next flush list.
            connection.queued = false;
            if (connection.pending.empty()) {
                continue;
            }
            std::vector<Frame> frames;
            frames.swap(connection.pending);
            connection.pendingBytes = 0;
            _sink.SendBatch(id, frames);
            // Keep the buffer's capacity for the next batch.
            frames.clear();
            // If something was queued during the send, the swap would throw it away, so the old
            // buffer is given back only to an empty queue.
            if (connection.pending.empty()) {
                connection.pending.swap(frames);
            }
        }
    }

    void SetLog(LogFunction log) { _log = std::move(log); }

    // A grace of 0 removes a room as soon as it is empty. Without a clock Now() stays at 0 and
    // kept rooms do not age. The clock should be in place before RestoreRoom: a room stamped 0
    // would look as old as the clock's first reading.
    void SetRoomGrace(double seconds, std::function<double()> clock) {
        _roomGrace = seconds;
        _roomClock = std::move(clock);
    }
    void SetRoomStore(RoomStore* store) { _store = store; }

    // Brings a stored room back without members and puts it among the kept ones, so ExpireRooms
    // drops it if nobody joins within the grace. False means it was not taken: no name, a key
    // already in use, a size outside 1 to the member limit, or a server at its maximum of rooms.
    // The lock is held from these checks to the end, so the name and the count cannot change in
    // between.
    bool RestoreRoom(const RoomSnapshot& snapshot) {
        auto lock = _shared.Lock();
        if (snapshot.name.empty() || _shared.HasRoom(snapshot.Key()) || snapshot.maxPlayers < 1 ||
            snapshot.maxPlayers > static_cast<int>(_limits.maxMembersPerRoom) ||
            _shared.RoomCount() >= _limits.maxRooms) {
            return false;
        }
        auto room = std::make_unique<Room>();
        room->name = snapshot.name;
        room->code = snapshot.code;
        room->key = snapshot.Key();
        room->maxPlayers = snapshot.maxPlayers;
        room->visible = snapshot.visible;
        room->open = snapshot.open;
        room->lobbyKeys = snapshot.lobbyKeys;
        for (const auto& [key, text] : snapshot.properties) {
            room->properties.Set(key, text);
        }
        room->formerMaster = snapshot.masterNickname;
        // Numbering goes on where the snapshot stopped, so a number given out before it was taken
        // is not given to somebody else; anything below 1 is lifted to 1.
        room->nextActor = std::max(1, snapshot.nextActor);
        // Its creator is not known any more: it counts against nobody but the unlisted rooms.
        if (!Listable(*room)) {
            ++_shared.InvisibleRooms();
        }
        room->order = _shared.NextOrder();
        room->emptySince = Now();
        Room* restored = room.get();
        _roomsByName.emplace(restored->key, restored);
        _shared.AddRoom(restored->key, _loop);
        _rooms.emplace(restored->order, std::move(room));
        _kept.insert(restored->key);
        ListChanged(*restored);
        Log("room " + restored->name + " restored");
        return true;
    }

    // A kept room that has members again just leaves the set. With a grace of 60 and a room empty
    // since 100, it stays at 159 and goes at 160.
    void ExpireRooms() {
        if (_kept.empty()) {
            return;
        }
        const double now = Now();
        for (auto it = _kept.begin(); it != _kept.end();) {
            auto found = _roomsByName.find(*it);
            Room* room = found == _roomsByName.end() ? nullptr : found->second;
            if (room != nullptr && room->members.empty() && room->emptySince &&
                now - *room->emptySince < _roomGrace) {
                ++it;
                continue;
            }
            // Erased here first, because RemoveRoom erases the same key and would otherwise
            // invalidate the iterator the loop stands on.
            it = _kept.erase(it);
            if (room != nullptr && room->members.empty()) {
                Log("room " + room->name + " removed: nobody came back");
                RemoveRoom(*room);
            }
        }
    }

    void SetClock(ClockFunction clock) { _wallClock = std::move(clock); }

    // ---- what outlives the process: the nickname table ----

    bool UseStateFile(const std::string& path, std::string& error) {
        std::size_t size = 0;
        {
            auto lock = _shared.Lock();
            // A failure leaves through its own branch, which unlocks before it logs, so that the
            // log function does not hold up other loops; the caller still gets the text in error.
            if (!_shared.UseStateFile(path, WallNow(), error)) {
                lock.unlock();
                Log("nickname table: " + error);
                return false;
            }
            size = _shared.Bindings().Size();
        }
        Log("nickname table: " + std::to_string(size) + " nicknames from " + path);
        return true;
    }

    void SaveState() {
        // The error is carried out of the locked block and logged after it.
        std::optional<std::string> error;
        {
            auto lock = _shared.Lock();
            error = _shared.Save(WallNow());
        }
        if (error) {
            Log("nickname table: " + *error);
        }
    }

    // Every change of the nickname table is on disk before anything that follows from it (a
    // welcome with a new token) goes out. Only a core that changed the table takes the lock.
    void LogBindings() {
        if (!_bindingsChanged) {
            return;
        }
        _bindingsChanged = false;
        auto lock = _shared.Lock();
        _shared.LogBindings();
    }

    // Housekeeping to be called from time to time. Budgets are swept by the steady clock, which
    // does not jump, while nicknames age by the wall clock, since their table outlives the process
    // and steady times mean nothing after a restart.
    void Tick() {
        ExpireRooms();
        _rates.Sweep(_seconds());
        std::size_t gone = 0;
        {
            auto lock = _shared.Lock();
            gone = _shared.Tick(WallNow());
            _shared.SweepBudgets(_seconds());
        }
        if (gone > 0) {
            Log("forgot " + std::to_string(gone) + " idle nicknames");
        }
    }

    void SetSteadyClock(SteadyClock clock) { _seconds = std::move(clock); }
    std::size_t ConnectionCount() const { return _connections.size(); }
    std::size_t RoomCount() const { return _roomsByName.size(); }
    bool Holds(ConnectionId id) const { return _connections.contains(id); }

    // A lobby connection another core handed over, with the request it came for.
    void Adopt(HandedConnection handed) {
        if (_connections.contains(handed.id)) {
            return;
        }
        Connection& connection = _connections[handed.id];
        connection.id = handed.id;
        connection.address = std::move(handed.address);
        connection.welcomed = handed.welcomed;
        connection.nickname = std::move(handed.nickname);
        // The budget that came along goes on being used here, so that moving between loops does
        // not refill it; without one, the budget is looked up by the same key.
        connection.rate = handed.rate ? &_rates.Use(handed.rateKey, *handed.rate)
                                      : &_rates.Use(handed.rateKey, _seconds());
        connection.rateKey = std::move(handed.rateKey);
        _lobby.insert(connection.id);
        for (const Frame& frame : handed.pending) {
            Queue(connection, frame);
        }
        // The request was read and counted where it arrived.
        Json message = Json::parse(handed.request, nullptr, false);
        if (!message.is_object() || !message.contains("type") || !message["type"].is_string()) {
            return;
        }
        // Set just for this one dispatch: JoinRandom reads it to go on where the other core
        // stopped. It is cleared afterwards, or the next random join on this core would pass over
        // older rooms.
        _joinAfter = handed.after;
        Dispatch(connection, message["type"].get<std::string>(), message);
        _joinAfter = 0;
    }

    const CoreStats& Stats() const { return _stats; }

    // No new rooms from now on; every connection is told how long the running games have.
    void Drain(int seconds) {
        // The first call decides the announced time and later ones do nothing. Joins go on
        // working, while Create refuses from now on.
        if (_draining) {
            return;
        }
        _draining = true;
        const Frame notice = Encode(Messages::Draining{seconds}.ToJson());
        for (auto& [id, connection] : _connections) {
            if (connection.welcomed) {
                Queue(connection, notice);
            }
        }
    }

    void SetCluster(ClusterDirectory* cluster, LoopPost toLoop) {
        _cluster = cluster;
        _toLoop = std::move(toLoop);
    }

    // Another node sends a player here: its seat is kept for it until the ticket's time is up.
    ErrorCode ReserveSeat(const std::string& key, const std::string& nickname,
                          const std::string& ticket, double seconds) {
        // The key already combines name and code, as RoomKey builds it. Taken drops expired
        // tickets before counting, so in a room for 4 with 3 members one ticket is granted and a
        // second gets RoomFull until the first is used or runs out. Join measures the end time by
        // the same steady clock.
        auto found = _roomsByName.find(key);
        if (found == _roomsByName.end()) {
            return ErrorCode::NoSuchRoom;
        }
        Room& room = *found->second;
        if (!room.open) {
            return ErrorCode::RoomClosed;
        }
        const double now = _seconds();
        if (room.Taken(now) >= room.maxPlayers) {
            return ErrorCode::RoomFull;
        }
        room.reservations[ticket] = {nickname, now + seconds};
        return ErrorCode::None;
    }

    // Hands the room list's changes of this core's rooms to the shared list.
    void PublishRoomList() {
        // Nothing to publish costs no lock, which lets Flush and RoomListFrame call this freely.
        if (_listChangedRooms.empty()) {
            return;
        }
        auto lock = _shared.Lock();
        for (const std::uint64_t order : _listChangedRooms) {
            auto found = _rooms.find(order);
            // The changes are kept by order number, not by pointer, so a room removed since its
            // change is simply not found and is taken off the list, as is one that became
            // unlisted.
            if (found == _rooms.end() || !Listable(*found->second)) {
                _shared.Unlist(order);
                continue;
            }
            Room& room = *found->second;
            // Other loops read this copy under the lock and never touch the room itself, so it
            // holds whatever MayFit and the list frame need.
            ServerShared::Listed listed;
            listed.key = room.key;
            listed.loop = _loop;
            listed.players = static_cast<int>(room.members.size());
            listed.maxPlayers = room.maxPlayers;
            listed.open = room.open;
            listed.entry = ListEntry(room);
            listed.lobbyKeys = room.lobbyKeys;
            for (const std::string& key : room.lobbyKeys) {
                if (const std::string* text = room.properties.Find(key)) {
                    listed.lobbyProps.emplace_back(key, *text);
                }
            }
            _shared.SetListed(order, std::move(listed));
        }
        _listChangedRooms.clear();
        _shared.ListChanged();
    }

  private:
    // Room traffic of one member within about RoomTraffic::kWindowSeconds that counts as a
    // flood: a game writes a few hundred bytes a move.
    static constexpr std::size_t kFloodBytes = 64 * 1024;

    std::int64_t WallNow() const { return _wallClock(); }

    void Log(const std::string& line) {
        if (_log) {
            _log(line);
        }
    }

    // ---- keeping rooms ----

    double Now() const { return _roomClock ? _roomClock() : 0.0; }

    // Collects keys in a set: a room changed ten times between two flushes is saved once. The
    // snapshot is made at the flush and so shows its latest state.
    void Changed(const Room& room) {
        if (_store != nullptr) {
            _changedRooms.insert(room.key);
        }
    }

    // Cuts each tie to the room before it is destroyed, and the reference is dead afterwards. The
    // timer entry has to go because it points to the room, and the key is copied because it is
    // needed after the erase. Callers must not hold the shared lock, which is taken here. The
    // store hears of the removal at once, but writes it with the next Commit.
    void RemoveRoom(Room& room) {
        if (room.timer) {
            _timers.erase(*room.timer);
        }
        ListChanged(room);
        const std::string key = room.key;
        if (_cluster != nullptr) {
            _cluster->ReleaseName(key);
        }
        {
            auto lock = _shared.Lock();
            UncountRoom(room);
            _shared.RemoveRoom(key);
        }
        _roomsByName.erase(key);
        _rooms.erase(room.order);
        _kept.erase(key);
        if (_store != nullptr) {
            _changedRooms.erase(key);
            _store->Removed(key);
        }
    }

    RoomSnapshot Snapshot(const Room& room) const {
        RoomSnapshot snapshot;
        snapshot.name = room.name;
        snapshot.code = room.code;
        snapshot.maxPlayers = room.maxPlayers;
        snapshot.visible = room.visible;
        snapshot.open = room.open;
        snapshot.lobbyKeys = room.lobbyKeys;
        for (const RoomProperties::Entry& entry : room.properties) {
            snapshot.properties.emplace_back(entry.key, entry.text);
        }
        // A room without members has no master to find, so the former one is saved; after a
        // restart it can then claim the role.
        auto master = std::find_if(room.members.begin(), room.members.end(),
                                   [&](const Member& m) { return m.actor == room.master; });
        snapshot.masterNickname =
            master != room.members.end() ? master->nickname : room.formerMaster;
        snapshot.nextActor = room.nextActor;
        return snapshot;
    }

    void SaveChangedRooms() {
        if (_store == nullptr) {
            return;
        }
        for (const std::string& key : _changedRooms) {
            // A room the server runs is not kept over a restart: its snapshot would come back
            // as a room without the game's keeper.
            if (auto found = _roomsByName.find(key);
                found != _roomsByName.end() && !found->second->authority) {
                _store->Saved(Snapshot(*found->second));
            }
        }
        _changedRooms.clear();
        // Called even when no room is marked as changed, since RemoveRoom may have handed the
        // store a removal that still waits to be written.
        _store->Commit();
    }

    // ---- output ----

    void Queue(Connection& connection, const Frame& frame) {
        if (connection.overflowed) {
            return;
        }
        // The frame is counted before the test and not kept if it does not fit. With a limit of
        // 1000 bytes and 900 pending, one of 150 makes 1050: the connection is marked for closing
        // and loses the 900 as well.
        connection.pendingBytes += frame->size();
        if (connection.pendingBytes > _limits.maxSendQueueBytes) {
            _stats.sendQueueDrops.Add();
            CloseLater(connection, "send queue full");
            return;
        }
        _stats.messagesOut.Add();
        _stats.bytesOut.Add(frame->size());
        connection.pending.push_back(frame);
        if (!connection.queued) {
            connection.queued = true;
            _flushList.push_back(connection.id);
        }
    }

    // Drops what the connection has pending and closes it at the next Flush.
    void CloseLater(Connection& connection, std::string reason) {
        // The entry stays until Flush, because callers up the stack still hold references to the
        // connection and may be walking its room's members. From here on Queue and Message ignore
        // it.
        connection.overflowed = true;
        connection.closeReason = std::move(reason);
        connection.pending.clear();
        _overflowed.push_back(connection.id);
    }

    // Each Use of a budget is matched by one Release of the same key, made here when the
    // connection changes keys, in HandOver when it moves, or in Forget when it ends. A new
    // connection has an empty key and nothing to release. The pointer and the key therefore always
    // change together.
    void UseRate(Connection& connection, std::string key,
                 const std::optional<MessageRateLimit>& brought = std::nullopt) {
        if (!connection.rateKey.empty()) {
            _rates.Release(connection.rateKey);
        }
        connection.rate = brought ? &_rates.Use(key, *brought) : &_rates.Use(key, _seconds());
        connection.rateKey = std::move(key);
    }

    // The connection's message budget. A message over it is answered with rateLimited and not
    // read; a connection that keeps sending over it is closed.
    bool WithinRate(Connection& connection, std::size_t bytes) {
        switch (connection.rate->Admit(bytes, _messageTime)) {
            case MessageRateLimit::Verdict::Accept:
                return true;
            case MessageRateLimit::Verdict::Refuse:
                SendError(connection, ErrorCode::RateLimited, "sending too fast", "");
                return false;
            case MessageRateLimit::Verdict::Close:
                Log("connection " + std::to_string(connection.id) + " from " + connection.address +
                    " keeps sending too fast");
                // No error reply is sent with this verdict, as closing drops whatever is pending.
                CloseLater(connection, "rate limited");
                return false;
        }
        return false;
    }

    void SendError(Connection& connection, ErrorCode code, const std::string& message,
                   std::string_view ref) {
        _stats.Refused(code);
        Queue(connection, Encode(Messages::Error::ToJson(code, message, ref)));
    }

    void SendFailure(Connection& connection, std::string_view type, const Refusal& refusal) {
        _stats.Refused(refusal.code);
        Queue(connection,
              Encode(Messages::Failed{std::string(type), refusal.code, refusal.message}.ToJson()));
    }

    void ToRoom(Room& room, const Frame& frame, const Connection* except = nullptr) {
        // With no exception given, everybody gets the frame, since a member's link is never null.
        // Queue marks an overrun connection but does not remove it, so the member list stays
        // unchanged during the loop.
        for (const Member& member : room.members) {
            if (member.link != except) {
                Queue(*member.link, frame);
            }
        }
    }

    // ---- dispatch ----

    void Dispatch(Connection& connection, const std::string& type, const Json& message) {
        namespace M = Messages;
        // Hello is the one request allowed before a welcome, so it is taken out first. Next come
        // an unknown type, a missing welcome, then the lobby's requests, and a missing room is
        // tested only for those that need one.
        if (type == M::Hello::kType) {
            Hello(connection, message);
            return;
        }
        // The last branch below treats whatever is left as a call. A type added to this set
        // without a branch of its own would therefore end up in Call.
        static const std::set<std::string, std::less<>> known = {
            M::Create::kType,      M::Join::kType,      M::JoinRandom::kType, M::Leave::kType,
            M::SetProps::kType,    M::CasProps::kType,  M::SetRoom::kType,    M::SetMaster::kType,
            M::CallRequest::kType, M::ListRooms::kType, M::MoveMessage::kType};
        if (!known.contains(type)) {
            SendError(connection, ErrorCode::UnknownType, "unknown message type", type);
            return;
        }
        if (!connection.welcomed) {
            SendError(connection, ErrorCode::NotWelcomed, "say hello first", type);
            return;
        }
        if (type == M::ListRooms::kType) {
            ListRooms(connection, message);
        } else if (type == M::Create::kType) {
            Create(connection, message);
        } else if (type == M::Join::kType) {
            Join(connection, message);
        } else if (type == M::JoinRandom::kType) {
            JoinRandom(connection, message);
        } else if (connection.room == nullptr) {
            SendError(connection, ErrorCode::NotInRoom, "not in a room", type);
        } else if (type == M::Leave::kType) {
            // A deliberate leave, not a dropped connection: an emptied room goes at once, whatever
            // the grace. The member is out before the confirmation and the lobby list are queued,
            // so both show the state after it.
            Leave(connection);
            Queue(connection, Encode(M::Left{}.ToJson()));
            EnterLobby(connection);
        } else if (type == M::SetProps::kType || type == M::CasProps::kType) {
            SetProperties(connection, message, type);
        } else if (type == M::SetRoom::kType) {
            SetRoom(connection, message);
        } else if (type == M::SetMaster::kType) {
            SetMaster(connection, message);
        } else if (type == M::MoveMessage::kType) {
            Move(connection, message);
        } else {
            Call(connection, message);
        }
    }

    // ---- lobby and nicknames ----

    void Hello(Connection& connection, const Json& message) {
        if (connection.welcomed) {
            SendError(connection, ErrorCode::AlreadyWelcomed, "already welcomed",
                      Messages::Hello::kType);
            return;
        }
        const auto hello = Messages::Hello::FromJson(message, _limits);
        if (!hello) {
            SendError(connection, hello.Code(), hello.Message(), Messages::Hello::kType);
            return;
        }
        const std::string* nickname = &hello->nick;
        Messages::Welcome welcome{hello->nick, std::nullopt};
        // Under the lock the nickname falls into one of three cases. Unknown: Bind creates it and
        // yields a token, which the welcome carries. Known with the right token: the client is its
        // owner and gets a welcome without a new token. Known otherwise: the answer depends on
        // whether somebody is connected under it. Each refusal unlocks before it replies.
        const std::int64_t now = WallNow();
        std::optional<ConnectionId> replaced;
        std::optional<MessageRateLimit> brought;  // from a connection of it on another loop
        {
            auto lock = _shared.Lock();
            if (_handover) {
                brought = _shared.TakeBudget(RateBudgets::NicknameKey(*nickname));
            }
            BindingTable& bindings = _shared.Bindings();
            if (bindings.Contains(*nickname)) {
                const bool owner =
                    !hello->token.empty() && bindings.TokenMatches(*nickname, hello->token);
                // Read before Attach below puts this connection in its place; otherwise the old
                // holder could not be found for TakeOver.
                replaced = bindings.Holder(*nickname);
                if (!owner) {
                    lock.unlock();
                    if (replaced) {
                        SendError(connection, ErrorCode::NicknameInUse, "nickname is connected",
                                  "hello");
                    } else {
                        SendError(connection, ErrorCode::NicknameTaken,
                                  "nickname belongs to another client", "hello");
                    }
                    return;
                }
            } else {
                BindingTable::BindResult bound = bindings.Bind(*nickname, connection.address, now);
                if (bound.code != ErrorCode::None) {
                    lock.unlock();
                    Log("refused a new nickname from " + connection.address + ": " + bound.message);
                    SendError(connection, bound.code, bound.message, "hello");
                    return;
                }
                welcome.token = std::move(bound.token);
            }
            // Before the old holder goes, so that its leaving does not free the nickname.
            bindings.Attach(*nickname, connection.id, now);
            _bindingsChanged = true;
        }
        // Outside the locked block, because forgetting the old connection takes the shared lock
        // itself.
        if (replaced) {
            TakeOver(*replaced, connection);
        }
        connection.welcomed = true;
        connection.nickname = *nickname;
        // From now on the nickname's budget, which a reconnect does not refill; the hello
        // counts against it too.
        UseRate(connection, RateBudgets::NicknameKey(*nickname), brought);
        // The message was already charged to the address when it was read; this charge puts it on
        // the nickname's budget, using the size and time Message kept.
        connection.rate->Charge(_messageBytes, _messageTime);
        Queue(connection, Encode(welcome.ToJson()));
        EnterLobby(connection);
    }

    // The owner came back on a new connection while the old one still holds the nickname (a
    // crashed, frozen or cut-off client the transport has not noticed yet): the old one goes.
    void TakeOver(ConnectionId old, const Connection& successor) {
        Log("connection " + std::to_string(old) + " replaced by " + std::to_string(successor.id) +
            ", which holds the nickname's token");
        // One on another loop is closed through the transport and leaves its room there.
        if (auto found = _connections.find(old); found != _connections.end()) {
            // This counts as a dropped connection, so with a room grace an emptied room is kept
            // and a master may get its role back when the owner joins again. Erasing the old entry
            // leaves the reference to the new connection valid, as an unordered_map does not move
            // its other elements.
            Forget(found->second);
        }
        _sink.Close(old, "nickname taken over by a new connection");
    }

    // Being in the set makes Flush send later lists too. The frame queued here spares the newcomer
    // from waiting for the next change.
    void EnterLobby(Connection& connection) {
        _lobby.insert(connection.id);
        Queue(connection, RoomListFrame());
    }

    // A later page of the room list, asked for by a client that got one with "more".
    void ListRooms(Connection& connection, const Json& message) {
        const auto list = Messages::ListRooms::FromJson(message);
        if (!list) {
            return SendError(connection, list.Code(), list.Message(), Messages::ListRooms::kType);
        }
        Queue(connection, RoomListFrame(list->from));
    }

    // The whole server's room list with this core's changes in it, from its `from`-th room.
    Frame RoomListFrame(std::size_t from = 0) {
        // Has to come before the lock, since publishing takes the same lock when there are
        // changes.
        PublishRoomList();
        auto lock = _shared.Lock();
        return _shared.RoomListFrame(from);
    }

    static bool Listable(const Room& room) { return room.visible && room.code.empty(); }

    // The encoded entry is kept until ListChanged empties it. Whoever changes what goes into it
    // (the member count, the open flag or a listed property) has to call ListChanged, or the lobby
    // goes on getting the old text.
    const std::string& ListEntry(Room& room) {
        if (!room.listEntry.empty()) {
            return room.listEntry;
        }
        std::vector<Messages::RoomListEntry::Property> listed;
        for (const std::string& key : room.lobbyKeys) {
            if (const std::string* value = room.properties.Find(key)) {
                listed.push_back({key, *value});
            }
        }
        Messages::RoomListEntry::Append(room.listEntry, room.name, room.members.size(),
                                        room.maxPlayers, room.open, listed);
        return room.listEntry;
    }

    // The room list learns of it at the next Flush (or lobby entry).
    void ListChanged(Room& room) {
        room.listEntry.clear();
        _listChangedRooms.insert(room.order);
    }

    // ---- rooms ----

    // 96 bits: a generated name cannot be guessed, so a private room created without a name is
    // found only by those it was given to.
    static constexpr std::size_t kGeneratedNameBytes = 12;

    // Builds the room unattached first and enters it into the tables only after the last check, so
    // a refusal on the way leaves nothing to undo. With a cluster, a create that has a name or a
    // request id passes here twice: the first run stops at ClaimThenCreate, and the second, with
    // the claimed key set, makes the room.
    void Create(Connection& connection, const Json& message) {
        auto refuse = [&](ErrorCode code, std::string text) {
            SendFailure(connection, Messages::Failed::kCreateFailed, {code, std::move(text)});
        };
        if (connection.room != nullptr) {
            return refuse(ErrorCode::AlreadyInRoom, "already in a room");
        }
        if (_draining) {
            return refuse(ErrorCode::Draining, "the server is shutting down: no new rooms");
        }
        auto create = Messages::Create::FromJson(message, _limits);
        if (!create) {
            return refuse(create.Code(), create.Message());
        }
        std::string name = create->room.value_or("");
        std::string code = create->makeCode ? NewJoinCode() : create->code;
        // An early answer that saves building the room. It does not settle the matter, as another
        // loop may take the name before the lock below, so the name is tested again there.
        if (!name.empty() && RoomExists(RoomKey(name, code))) {
            return refuse(ErrorCode::RoomExists, "a room of that name exists");
        }
        auto room = std::make_unique<Room>();
        room->visible = create->visible;
        room->open = create->open;
        // Null values are skipped, since null means that the key is absent. dump() gives the
        // compact text on which the later comparisons depend.
        for (const auto& [key, value] : create->props.items()) {
            if (!value.is_null()) {
                room->properties.Set(key, value.dump());
            }
        }
        room->lobbyKeys = std::move(create->lobbyProps);
        if (create->authority) {
            // Comes before the size checks, because it takes out proposed game keys and puts in
            // the server's own, and those count towards the limits too.
            if (auto refusal = RunGame(*room, *create->authority, create->maxPlayers)) {
                return refuse(refusal->code, std::move(refusal->message));
            }
        }
        if (_cluster != nullptr && _claimed.empty()) {
            const std::string* request = Messages::Fields::String(message, "request");
            if (!name.empty() || request != nullptr) {
                return ClaimThenCreate(connection, message, name, code, request);
            }
        }
        // From the last checks to the room's entry, so no other loop takes the name between.
        auto lock = _shared.Lock();
        // Whether the room will be listed is passed in, because its code is not set yet and
        // Listable would take a room with a join code for a listed one.
        if (auto refusal = NewRoomRefusal(connection, *room, room->visible && code.empty())) {
            lock.unlock();
            return refuse(refusal->code, std::move(refusal->message));
        }
        // A generated name is drawn again until its key is free; a chosen one that is taken ends
        // in a refusal.
        if (name.empty()) {
            do {
                name = "room-" + SecureRandom::Hex(kGeneratedNameBytes);
            } while (_shared.HasRoom(RoomKey(name, code)));
        } else if (_shared.HasRoom(RoomKey(name, code))) {
            lock.unlock();
            return refuse(ErrorCode::RoomExists, "a room of that name exists");
        }
        room->name = name;
        room->code = std::move(code);
        room->key = RoomKey(room->name, room->code);
        room->maxPlayers = create->maxPlayers;
        room->order = _shared.NextOrder();
        CountRoom(connection, *room);
        // The plain pointer is taken while the unique_ptr still owns the room, as moving it into
        // the map leaves it empty. The address stays the same.
        Room* created = room.get();
        _roomsByName.emplace(created->key, created);
        _shared.AddRoom(created->key, _loop);
        lock.unlock();
        _rooms.emplace(created->order, std::move(room));
        Log("room " + name + " created");
        AddMember(connection, *created, true);
    }

    // ---- the cluster ----

    // Runs `answer` on this loop once the cluster replied, then what the connection sent
    // meanwhile. Nothing when the connection went in between.
    void Await(Connection& connection, std::function<void(Connection&)> answer,
               std::function<void()> gone = {}) {
        // There is at most one entry for a connection, because Message holds back whatever it
        // sends while the flag is set. The second function covers a connection that went before
        // the answer and may be empty when there is nothing to undo.
        connection.waiting = true;
        _awaiting.emplace(connection.id, std::make_pair(std::move(answer), std::move(gone)));
    }
    // Takes an id and not a reference, since the connection may be gone by the time the reply
    // comes. A callback that finds no entry for the id does nothing.
    std::function<void()> Resume(ConnectionId id) {
        return [this, id] {
            auto awaited = _awaiting.find(id);
            if (awaited == _awaiting.end()) {
                return;
            }
            // Moved out and erased before it runs: the answer may start a new wait for the same
            // connection, whose entry would otherwise not be stored.
            auto [answer, gone] = std::move(awaited->second);
            _awaiting.erase(awaited);
            auto found = _connections.find(id);
            if (found == _connections.end()) {
                if (gone) {
                    gone();
                }
                return;
            }
            found->second.waiting = false;
            answer(found->second);
            std::vector<std::string> held = std::move(found->second.held);
            // A held message may itself start a wait. Those after it then go back into the
            // connection's list, which was emptied before this loop, and keep their order. Message
            // looks up the id anew each time.
            for (const std::string& text : held) {
                Message(id, text);
            }
        };
    }

    // A name (or a request id) goes through the cluster's claim before the room is made here.
    void ClaimThenCreate(Connection& connection, const Json& message, std::string name,
                         std::string code, const std::string* request) {
        if (request != nullptr && request->size() > _limits.maxKeyLength) {
            return SendFailure(connection, Messages::Failed::kCreateFailed,
                               {ErrorCode::StringTooLong, "request id too long"});
        }
        // The claim needs a definite name, so one is generated here and written into the copy of
        // the request; the second run of Create then finds it as if the client had chosen it.
        if (name.empty()) {
            name = "room-" + SecureRandom::Hex(kGeneratedNameBytes);
        }
        Json create = message;
        create["room"] = name;
        if (!code.empty()) {
            create["code"] = code;
        }
        const std::string key = RoomKey(name, code);
        // The nickname in front keeps two players who use the same request id apart. Without a
        // request id the key is empty.
        const std::string requestKey =
            request == nullptr ? std::string() : connection.nickname + '\0' + *request;
        // Filled in by the cluster's callback and read later by the answer, which may run after
        // this function has returned; hence it is shared by both.
        auto claim = std::make_shared<ClusterDirectory::Claim>();
        Await(
            connection,
            [this, claim, key, create = std::move(create)](Connection& creator) {
                auto refuse = [&](ErrorCode code, std::string text) {
                    SendFailure(creator, Messages::Failed::kCreateFailed, {code, std::move(text)});
                };
                switch (claim->outcome) {
                    case ClusterDirectory::Claim::Outcome::Claimed:
                        // Tells the nested Create that the claim is already won, so that it makes
                        // the room instead of claiming again. It is cleared right after, as other
                        // creates need a claim of their own.
                        _claimed = key;
                        Create(creator, create);
                        _claimed.clear();
                        // Create may still refuse, over a limit for example. The name was claimed
                        // for a room that does not exist then, so it is given back.
                        if (!_roomsByName.contains(key)) {
                            _cluster->ReleaseName(key);
                        }
                        return;
                    case ClusterDirectory::Claim::Outcome::Taken:
                        return refuse(ErrorCode::RoomExists, "a room of that name exists");
                    case ClusterDirectory::Claim::Outcome::Retry: {
                        // The same request again (its answer was lost): the room it made.
                        const auto nul = claim->earlierKey.find('\0');
                        // The key is split at the NUL that RoomKey puts between name and code: a
                        // key of den, NUL and k7m gives room den with code k7m, and a key without
                        // a NUL is all name.
                        Json join = {{"type", "join"}, {"room", claim->earlierKey.substr(0, nul)}};
                        if (nul != std::string::npos) {
                            join["code"] = claim->earlierKey.substr(nul + 1);
                        }
                        return Join(creator, join);
                    }
                    case ClusterDirectory::Claim::Outcome::Unavailable:
                        return refuse(ErrorCode::Unavailable,
                                      "the cluster cannot be reached: no new named rooms now");
                }
            },
            [this, claim, key] {
                // The client left before the answer, so no room will be made and a name won
                // meanwhile is given back.
                if (claim->outcome == ClusterDirectory::Claim::Outcome::Claimed) {
                    _cluster->ReleaseName(key);
                }
            });
        // Await has already stored its entry at this point, so even an immediate reply finds it.
        // The reply only fills in the claim and posts the rest through the loop function.
        _cluster->ClaimName(
            key, requestKey,
            [this, claim, resume = Resume(connection.id)](ClusterDirectory::Claim answer) {
                *claim = std::move(answer);
                _toLoop(resume);
            });
    }

    // A room of another node: a seat is reserved there and the client sent to it.
    void JoinElsewhere(Connection& connection, const std::string& key, const std::string& node,
                       std::string_view failure) {
        auto seat = std::make_shared<ClusterDirectory::Seat>();
        const std::string type(failure);
        Await(connection, [this, seat, key, type](Connection& joiner) {
            if (seat->code != ErrorCode::None) {
                // A random join named no room, so a seat lost at the other node (room full, closed
                // or gone) reads as no match. Only an unreachable cluster is told as such; a join
                // by name gets the code as it came.
                if (type == Messages::Failed::kJoinRandomFailed &&
                    seat->code != ErrorCode::Unavailable) {
                    return SendFailure(joiner, type,
                                       {ErrorCode::NoMatchingRoom, "no open room matches"});
                }
                return SendFailure(joiner, type, {seat->code, seat->message});
            }
            const auto nul = key.find('\0');
            // The ticket lets the client claim the reserved seat when it joins over there. Its
            // connection here stays open and in the lobby.
            Json redirect = {{"type", "redirect"},
                             {"address", seat->address},
                             {"ticket", seat->ticket},
                             {"room", key.substr(0, nul)}};
            if (nul != std::string::npos) {
                redirect["code"] = key.substr(nul + 1);
            }
            Log("sent " + std::to_string(joiner.id) + " to " + seat->address);
            Queue(joiner, Encode(std::move(redirect)));
        });
        _cluster->ReserveSeat(
            key, node, connection.nickname,
            [this, seat, resume = Resume(connection.id)](ClusterDirectory::Seat answer) {
                *seat = std::move(answer);
                _toLoop(resume);
            });
    }

    // Why a room with these properties may not be created by this connection now.
    // `listed`: the room would be in the room list.
    std::optional<Refusal> NewRoomRefusal(const Connection& connection, const Room& room,
                                          bool listed) {
        // To be called with the shared lock held. Create keeps it until CountRoom has raised the
        // counts, so two loops cannot both take the last free place. Checks of the server's totals
        // come first, then those of the creator, then the size of the room itself.
        if (_shared.RoomCount() >= _limits.maxRooms) {
            return Refusal{ErrorCode::TooManyRooms, "the server holds its maximum of rooms"};
        }
        if (!listed && _shared.InvisibleRooms() >= _limits.maxInvisibleRooms) {
            return Refusal{ErrorCode::TooManyRooms,
                           "the server holds its maximum of unlisted rooms"};
        }
        if (_shared.RoomsOfAddress(connection.address) >= _limits.maxRoomsPerAddress) {
            return Refusal{ErrorCode::TooManyRooms, "this address created its maximum of rooms"};
        }
        if (_shared.RoomsOfNickname(connection.nickname) >= _limits.maxRoomsPerNickname) {
            return Refusal{ErrorCode::TooManyRooms, "this nickname created its maximum of rooms"};
        }
        if (room.properties.Bytes() > _limits.maxRoomPropertyBytes) {
            return Refusal{ErrorCode::RoomTooLarge,
                           "room properties take more than " +
                               std::to_string(_limits.maxRoomPropertyBytes) + " bytes"};
        }
        if (LobbyBytes(room, {}) > _limits.maxLobbyPropertyBytes) {
            return Refusal{ErrorCode::LobbyPropsTooLarge,
                           "lobby-listed properties take more than " +
                               std::to_string(_limits.maxLobbyPropertyBytes) + " bytes"};
        }
        return std::nullopt;
    }

    // A room counts against its creator's address and nickname for as long as it exists.
    // Both with the shared lock held.
    void CountRoom(const Connection& creator, Room& room) {
        // Address and nickname are copied into the room, so that UncountRoom later takes off
        // exactly what was added here, even when the creator has long left.
        room.creatorAddress = creator.address;
        room.creatorNickname = creator.nickname;
        _shared.CountCreator(room.creatorAddress, room.creatorNickname);
        if (!Listable(room)) {
            ++_shared.InvisibleRooms();
        }
    }

    // The unlisted count comes out right only if the room's visibility matches what was counted,
    // which is why SetRoom adjusts the count whenever it flips that flag.
    void UncountRoom(const Room& room) {
        _shared.UncountCreator(room.creatorAddress, room.creatorNickname);
        if (!Listable(room)) {
            --_shared.InvisibleRooms();
        }
    }

    bool RoomExists(const std::string& key) {
        auto lock = _shared.Lock();
        return _shared.HasRoom(key);
    }

    // Gives a lobby connection to the core of another loop, which answers its request.
    void HandOver(Connection& connection, const Json& request, int loop, std::uint64_t after = 0) {
        // The order matters: the budget is copied before its key is released, and the entry is
        // erased before the other core is told, so the connection is not held by two cores at
        // once. The reference is dead after the erase, so callers return straight away. The
        // address keeps its connection count, as the connection only moves.
        HandedConnection handed;
        handed.id = connection.id;
        handed.address = std::move(connection.address);
        handed.welcomed = connection.welcomed;
        handed.nickname = std::move(connection.nickname);
        handed.rateKey = connection.rateKey;
        handed.rate = *connection.rate;
        _rates.Release(connection.rateKey);
        handed.pending = std::move(connection.pending);
        handed.request = request.dump();
        handed.after = after;
        _lobby.erase(connection.id);
        _connections.erase(connection.id);
        _handover(std::move(handed), loop);
    }

    // Looks among this core's rooms first, then asks the shared table which loop has the key, and
    // last the cluster. The connection moves to the loop that has the room, which answers the same
    // request from the start.
    void Join(Connection& connection, const Json& message) {
        const auto join = Messages::Join::FromJson(message, _limits);
        if (!join) {
            return SendFailure(connection, Messages::Failed::kJoinFailed,
                               {join.Code(), join.Message()});
        }
        if (connection.room != nullptr) {
            return SendFailure(connection, Messages::Failed::kJoinFailed,
                               {ErrorCode::AlreadyInRoom, "already in a room"});
        }
        // A wrong code and a missing room read alike.
        const std::string key = RoomKey(join->room, join->code);
        auto found = _roomsByName.find(key);
        if (found == _roomsByName.end()) {
            std::optional<int> loop;
            if (_handover) {
                auto lock = _shared.Lock();
                loop = _shared.LoopOf(key);
            }
            if (loop && *loop != _loop) {
                return HandOver(connection, message, *loop);
            }
            if (_cluster != nullptr && !loop) {
                return JoinElsewhere(connection, key, "", Messages::Failed::kJoinFailed);
            }
            return SendFailure(connection, Messages::Failed::kJoinFailed,
                               {ErrorCode::NoSuchRoom, "no room of that name"});
        }
        Room& room = *found->second;
        if (!join->ticket.empty()) {
            // A ticket counts only for the nickname it was given to and until its time. Such a
            // join skips the tests below, because ReserveSeat already checked that the room was
            // open and Taken has counted the seat since. Any other ticket is ignored and the join
            // goes on as an ordinary one.
            auto reserved = room.reservations.find(join->ticket);
            if (reserved != room.reservations.end() &&
                reserved->second.nickname == connection.nickname &&
                reserved->second.until >= _seconds()) {
                // Freed before the member is added, or the seat would count twice.
                room.reservations.erase(reserved);
                return AddMember(connection, room, false);
            }
        }
        if (room.Taken(_seconds()) >= room.maxPlayers) {
            return SendFailure(connection, Messages::Failed::kJoinFailed,
                               {ErrorCode::RoomFull, "room is full"});
        }
        if (!room.open) {
            return SendFailure(connection, Messages::Failed::kJoinFailed,
                               {ErrorCode::RoomClosed, "room takes no new members"});
        }
        AddMember(connection, room, false);
    }

    void JoinRandom(Connection& connection, const Json& message) {
        if (connection.room != nullptr) {
            return SendFailure(connection, Messages::Failed::kJoinRandomFailed,
                               {ErrorCode::AlreadyInRoom, "already in a room"});
        }
        const auto join = Messages::JoinRandom::FromJson(message, _limits);
        if (!join) {
            return SendFailure(connection, Messages::Failed::kJoinRandomFailed,
                               {join.Code(), join.Message()});
        }
        const Json& expected = join->expected;
        const std::int64_t maxPlayers = join->maxPlayers;
        const double now = _seconds();
        // The full test for a room of this core. In a room with a server-run game, the expected
        // keys must be ones that may be compared; otherwise a match would tell the client
        // something about values it is not shown.
        auto fits = [&](Room& room) {
            return Listable(room) && room.open && room.Taken(now) < room.maxPlayers &&
                   (maxPlayers <= 0 || room.maxPlayers == maxPlayers) &&
                   (!room.authority || Comparable(*room.authority, expected)) &&
                   Matches(room, expected);
        };
        // The map runs in creation order, so the first fit is the oldest room.
        if (!_handover) {
            for (auto& [order, room] : _rooms) {
                if (fits(*room)) {
                    AddMember(connection, *room, false);
                    return;
                }
            }
        } else {
            // The server's oldest fitting room, wherever it is: this core's rooms are checked
            // here, another loop's (as far as the list shows it fitting) by its own core.
            PublishRoomList();
            // The locked search only notes what it found. Joining or handing over happens after
            // the block, so that no other core is called with the lock held.
            std::optional<std::pair<std::uint64_t, int>> elsewhere;
            Room* here = nullptr;
            {
                auto lock = _shared.Lock();
                const auto& listed = _shared.ListedRooms();
                // Starts at the first order above _joinAfter, which is 0 for a request that was
                // not handed over, so the search then covers the whole list.
                for (auto it = listed.upper_bound(_joinAfter); it != listed.end(); ++it) {
                    const auto& [order, room] = *it;
                    if (room.loop == _loop) {
                        auto local = _rooms.find(order);
                        if (local != _rooms.end() && fits(*local->second)) {
                            here = local->second.get();
                            break;
                        }
                    } else if (MayFit(room, maxPlayers, expected)) {
                        elsewhere.emplace(order, room.loop);
                        break;
                    }
                }
            }
            if (here != nullptr) {
                return AddMember(connection, *here, false);
            }
            if (elsewhere) {
                // For room 42 this passes 41, so the other core begins at 42 itself. If the room
                // no longer fits there, that core goes on with 43 and up, so a request moves
                // forward through the list and cannot circle between loops.
                return HandOver(connection, message, elsewhere->second, elsewhere->first - 1);
            }
            if (_cluster != nullptr) {
                // Other nodes are tried only when no room of this server fits. The key and node
                // are copied out, since the shared entry may change once the lock is released.
                std::optional<std::pair<std::string, std::string>> remote;  // key, node
                {
                    auto lock = _shared.Lock();
                    for (const ServerShared::Remote& room : _shared.RemoteRooms()) {
                        if (MayFit(room.room, maxPlayers, expected)) {
                            remote.emplace(room.room.key, room.node);
                            break;
                        }
                    }
                }
                if (remote) {
                    return JoinElsewhere(connection, remote->first, remote->second,
                                         Messages::Failed::kJoinRandomFailed);
                }
            }
        }
        SendFailure(connection, Messages::Failed::kJoinRandomFailed,
                    {ErrorCode::NoMatchingRoom, "no open room matches"});
    }

    // What the room list tells of another loop's room: false when it cannot match.
    static bool MayFit(const ServerShared::Listed& room, std::int64_t maxPlayers,
                       const Json& expected) {
        // True means no more than perhaps: promised seats and keys outside the lobby list are not
        // tested here, so the room's own core decides.
        if (!room.open || room.players >= room.maxPlayers ||
            (maxPlayers > 0 && room.maxPlayers != maxPlayers)) {
            return false;
        }
        for (const auto& item : expected.items()) {
            const std::string& key = item.key();
            if (std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), key) ==
                room.lobbyKeys.end()) {
                continue;  // not listed: only its own core knows
            }
            auto text = std::find_if(room.lobbyProps.begin(), room.lobbyProps.end(),
                                     [&](const auto& entry) { return entry.first == key; });
            // An expected null asks for the key to be absent. Otherwise the encoded texts are
            // compared: 5 matches the text 5, but the string "5" has quotes in its text and does
            // not.
            if (text == room.lobbyProps.end() ? !item.value().is_null()
                                              : text->second != item.value().dump()) {
                return false;
            }
        }
        return true;
    }

    // Stored texts are the encoder's, so equal values have equal texts.
    static bool Matches(const Room& room, const Json& expected) {
        // An empty set of expectations matches any room. As in MayFit, an expected null matches
        // only an absent key.
        for (const auto& [key, value] : expected.items()) {
            const std::string* text = room.properties.Find(key);
            if (text == nullptr ? !value.is_null() : *text != value.dump()) {
                return false;
            }
        }
        return true;
    }

    // The same test for a compare-and-set, whose expected values come as encoded texts and need no
    // dump.
    static bool Matches(const Room& room, std::span<const Messages::WriteEntry> expected) {
        for (const Messages::WriteEntry& entry : expected) {
            const std::string* text = room.properties.Find(entry.key);
            if (text == nullptr ? !entry.IsNull() : *text != entry.text) {
                return false;
            }
        }
        return true;
    }

    void AddMember(Connection& connection, Room& room, bool created) {
        // Numbers only count up within a room, so a player who leaves and comes back is a new
        // actor.
        Member member{room.nextActor++, connection.id, connection.nickname, &connection};
        // Sent before the newcomer is on the member list, so it reaches only the others; the
        // newcomer learns of everybody, itself included, from its joined message.
        ToRoom(room, Encode(Messages::MemberJoined{member.actor, member.nickname}.ToJson()));
        const bool wasEmpty = room.members.empty();
        room.members.push_back(member);
        ++_members;
        // Whoever comes first into an empty room is master, even in a kept room whose former
        // master was somebody else. That one still takes the role over when it joins later.
        if (created || wasEmpty) {
            room.master = member.actor;
            room.emptySince.reset();
        } else if (!room.formerMaster.empty() && member.nickname == room.formerMaster &&
                   (!room.formerMasterUntil || Now() <= *room.formerMasterUntil)) {
            // The master of a kept room is back: the role goes back to it.
            room.master = member.actor;
            // The newcomer is left out, because its joined message below already names the master.
            ToRoom(room, Encode(Messages::Master{room.master}.ToJson()), &connection);
        }
        // The claim is used up by this return, also when it came too late to bring the role back.
        if (member.nickname == room.formerMaster) {
            room.formerMaster.clear();
            room.formerMasterUntil.reset();
        }
        Changed(room);
        _lobby.erase(connection.id);
        connection.room = &room;
        connection.actor = member.actor;
        connection.roomTraffic = {};
        Messages::Joined joined;
        joined.created = created;
        joined.actor = member.actor;
        joined.name = room.name;
        joined.maxPlayers = room.maxPlayers;
        joined.visible = room.visible;
        joined.open = room.open;
        joined.master = room.master;
        for (const Member& m : room.members) {
            joined.members.push_back({m.actor, m.nickname});
        }
        joined.code = room.code;
        if (room.authority) {
            joined.authority = room.authority->Request();
        }
        Json& properties = joined.props;
        const int audience = room.authority ? room.authority->AudienceOf(connection.nickname) : 0;
        for (const RoomProperties::Entry& entry : room.properties) {
            if (room.authority && room.authority->IsGameKey(entry.key)) {
                // A member gets a game key as its own seat may see it; an empty view means there
                // is nothing to show, and the key is left out. Keys that are not the game's go out
                // as stored.
                if (const std::string view = room.authority->ViewText(audience, entry.key);
                    !view.empty()) {
                    properties[entry.key] = Json::parse(view);
                }
                continue;
            }
            properties[entry.key] = Json::parse(entry.text);
        }
        Queue(connection, Encode(joined.ToJson()));
        ListChanged(room);
        if (room.authority) {
            // After the joined message is queued, so that the moves this sets off reach the
            // newcomer as changes to a state it already has.
            RunRoom(room);  // a player back on its seat: its turn goes on
        }
    }

    // Takes the connection out of its room, telling the others. An empty room is removed, or
    // kept for the room grace when its last member's connection dropped.
    void Leave(Connection& connection, bool dropped = false) {
        Room* room = connection.room;
        if (room == nullptr) {
            return;
        }
        int actor = connection.actor;
        // The connection's side is cleared first, with the number kept aside for finding the
        // member. What follows, such as a running game or the notices, then no longer sees the
        // leaver in the room.
        connection.room = nullptr;
        connection.actor = 0;
        _members -=
            std::erase_if(room->members, [actor](const Member& m) { return m.actor == actor; });
        ListChanged(*room);
        Changed(*room);
        if (room->authority) {
            RunRoom(*room);  // the seat waits for its player or a bot now
        }
        if (room->members.empty()) {
            // The last to drop becomes the former master with no deadline of its own, since the
            // whole room now waits for the grace. The return skips the notices, as nobody is left
            // to read them.
            if (dropped && _roomGrace > 0) {
                Log("room " + room->name + " kept for its members to come back");
                room->formerMaster = connection.nickname;
                room->formerMasterUntil.reset();
                room->emptySince = Now();
                _kept.insert(room->key);
                return;
            }
            Log("room " + room->name + " removed");
            RemoveRoom(*room);
            return;
        }
        // The others hear who left before they hear of a new master, so the notice of the role
        // never names a change they cannot place.
        ToRoom(*room, Encode(Messages::MemberLeft{actor}.ToJson()));
        if (room->master == actor) {
            if (dropped && _roomGrace > 0) {
                // Its connection may have been closed by the others' traffic (a slow reader's
                // send queue): it gets the role back when it returns in time.
                room->formerMaster = connection.nickname;
                room->formerMasterUntil = Now() + _roomGrace;
            }
            // The room still has at least one member here, which Successor needs.
            room->master = Successor(*room).actor;
            ToRoom(*room, Encode(Messages::Master{room->master}.ToJson()));
        }
    }

    // The member present longest that has not flooded the room lately; when every one has, the
    // one present longest.
    const Member& Successor(const Room& room) const {
        const double now = _seconds();
        for (const Member& member : room.members) {
            // The bound is 64 * 1024 = 65536 bytes: a member at exactly that amount is still
            // eligible, one byte more passes it over. The list is in joining order, so the first
            // match is the longest present.
            if (member.link->roomTraffic.Recent(now) <= kFloodBytes) {
                return member;
            }
        }
        return room.members.front();
    }

    // Ends a connection for good, after which the reference is dead. Leave runs before the lock is
    // taken, because removing a room locks for itself, and before the erase, because the room's
    // member points to the entry. Ids still standing in the flush or overflow lists do no harm:
    // Flush looks each one up and skips those it does not find.
    void Forget(Connection& connection) {
        _rates.Release(connection.rateKey);
        Leave(connection, true);
        _lobby.erase(connection.id);
        {
            auto lock = _shared.Lock();
            BindingTable& bindings = _shared.Bindings();
            // After a takeover the nickname already belongs to the successor's connection. The
            // test keeps the old one from releasing it.
            if (connection.welcomed && bindings.Holder(connection.nickname) == connection.id) {
                bindings.Release(connection.nickname, WallNow());
                _bindingsChanged = true;
            }
            if (_handover && connection.welcomed) {
                _shared.KeepBudget(connection.rateKey, *connection.rate);
            }
            _shared.RemoveConnection(connection.address);
        }
        Log("closed " + std::to_string(connection.id));
        _connections.erase(connection.id);
    }

    // ---- inside a room ----

    void SetProperties(Connection& connection, const Json& message, const std::string& type) {
        // The general reader, for writes that the quick parser turned down; its result has the
        // same form.
        const auto write = _writeReader.Read(message, type == Messages::CasProps::kType, _limits);
        if (!write) {
            return SendError(connection, write.Code(), write.Message(), type);
        }
        WriteProperties(connection, *write);
    }

    // A setProps or casProps of a member, from either reader.
    void WriteProperties(Connection& connection, const Messages::PropertyWrite& write) {
        // The order is permission, comparison, limits, then the change. A write that fails any of
        // them leaves the room as it was, and a lost comparison is not reported as a broken limit.
        Room& room = *connection.room;
        const char* type =
            write.compareAndSet ? Messages::CasProps::kType : Messages::SetProps::kType;
        if (room.authority) {
            if (auto refusal = GameWriteRefusal(connection, room, write.props, write.expected)) {
                return SendError(connection, refusal->code, refusal->message, type);
            }
        }
        if (write.compareAndSet && !Matches(room, write.expected)) {
            _stats.writesLost.Add();
            return;  // a lost compare-and-set is silent
        }
        if (auto refusal = WriteRefusal(room, write.props)) {
            return SendError(connection, refusal->code, refusal->message, type);
        }
        ApplyWrite(room, write.props);
        Changed(room);
        std::shared_ptr<std::string> text = _framePool.Take();
        Messages::Props::Append(*text, connection.actor, write.props, write.plainKeys);
        // From here the text is const and shared by the receivers' queues.
        Frame frame = std::move(text);
        connection.roomTraffic.Add(frame->size(), _messageTime);
        // The winner of a compare-and-set gets the same frame as the others, which is how it
        // learns that it won. The sender of a plain write knows its own values, so a small
        // acknowledgement is enough.
        if (write.compareAndSet) {
            ToRoom(room, frame);
        } else {
            ToRoom(room, frame, &connection);
            Queue(connection, _propsAck);
        }
        if (room.authority) {
            SeatsWritten(room, write.props);
        }
    }

    // Why a write (keys in order, null texts for removals) may not be applied to the room.
    std::optional<Refusal> WriteRefusal(const Room& room,
                                        std::span<const Messages::WriteEntry> entries) const {
        // Works out the totals as if the write were applied, without touching the room. With a = 1
        // and b = 2 the room has 2 keys and 4 bytes; removing a and setting c to 30 goes to 1 key
        // and 2 bytes, then to 2 keys and 5 bytes.
        std::size_t count = room.properties.Size();
        std::size_t bytes = room.properties.Bytes();
        bool listed = false;
        for (const Messages::WriteEntry& entry : entries) {
            if (const std::string* old = room.properties.Find(entry.key)) {
                --count;
                bytes -= entry.key.size() + old->size();
            }
            if (!entry.IsNull()) {
                ++count;
                bytes += entry.key.size() + entry.text.size();
            }
            listed = listed || room.Listed(entry.key);
        }
        if (count > _limits.maxPropertiesPerRoom) {
            return Refusal{ErrorCode::TooManyProperties,
                           "room would hold more than " +
                               std::to_string(_limits.maxPropertiesPerRoom) + " properties"};
        }
        // A write that shrinks a room already over a budget (set lower since) goes through.
        if (bytes > _limits.maxRoomPropertyBytes && bytes > room.properties.Bytes()) {
            return Refusal{ErrorCode::RoomTooLarge,
                           "room properties would take more than " +
                               std::to_string(_limits.maxRoomPropertyBytes) + " bytes"};
        }
        // The lobby sum needs a pass over the listed keys, so it is made only when the write
        // touches one of them.
        if (listed) {
            const std::size_t lobby = LobbyBytes(room, entries);
            if (lobby > _limits.maxLobbyPropertyBytes && lobby > LobbyBytes(room, {})) {
                return Refusal{ErrorCode::LobbyPropsTooLarge,
                               "lobby-listed properties would take more than " +
                                   std::to_string(_limits.maxLobbyPropertyBytes) + " bytes"};
            }
        }
        return std::nullopt;
    }

    // Bytes of the room's lobby-listed keys and values, with a write (keys in order) applied.
    static std::size_t LobbyBytes(const Room& room, std::span<const Messages::WriteEntry> write) {
        // For each listed key the write wins over the stored value, and a removal counts as 0. An
        // empty write gives the present sum. The binary search is why the write's keys have to be
        // in order.
        std::size_t bytes = 0;
        for (const std::string& key : room.lobbyKeys) {
            auto written = std::lower_bound(write.begin(), write.end(), key,
                                            [](const Messages::WriteEntry& entry,
                                               const std::string& k) { return entry.key < k; });
            if (written != write.end() && written->key == key) {
                bytes += written->IsNull() ? 0 : key.size() + written->text.size();
            } else if (const std::string* text = room.properties.Find(key)) {
                bytes += key.size() + text->size();
            }
        }
        return bytes;
    }

    // Makes no checks of its own; WriteRefusal has to have passed the same entries before. However
    // many listed keys it touches, the room list is marked once at the end.
    void ApplyWrite(Room& room, std::span<const Messages::WriteEntry> entries) {
        _stats.writesApplied.Add();
        bool listed = false;
        for (const Messages::WriteEntry& entry : entries) {
            if (entry.IsNull()) {
                room.properties.Erase(entry.key);
            } else {
                room.properties.Set(entry.key, entry.text);
            }
            listed = listed || room.Listed(entry.key);
        }
        if (listed) {
            ListChanged(room);
        }
    }

    void SetRoom(Connection& connection, const Json& message) {
        Room& room = *connection.room;
        const auto set = Messages::SetRoom::FromJson(message);
        if (!set) {
            return SendError(connection, set.Code(), set.Message(), Messages::SetRoom::kType);
        }
        const bool visible = set->visible.value_or(room.visible);
        const bool open = set->open.value_or(room.open);
        // A room with a join code is unlisted whatever its visibility.
        const bool flips = visible != room.visible && room.code.empty();
        // The count of unlisted rooms is moved under the lock together with its limit check,
        // before the room changes, so a refusal leaves both as they were. An omitted flag keeps
        // its present value and causes no flip.
        if (flips) {
            auto lock = _shared.Lock();
            std::size_t& invisible = _shared.InvisibleRooms();
            if (!visible && invisible >= _limits.maxInvisibleRooms) {
                lock.unlock();
                return SendError(connection, ErrorCode::TooManyRooms,
                                 "the server holds its maximum of unlisted rooms", "setRoom");
            }
            visible ? --invisible : ++invisible;
        }
        if (visible != room.visible || open != room.open) {
            room.visible = visible;
            room.open = open;
            ListChanged(room);
            Changed(room);
        }
        // Sent even when nothing changed, so that the sender gets an answer in either case.
        ToRoom(room, Encode(Messages::RoomChanged{visible, open}.ToJson()));
    }

    void SetMaster(Connection& connection, const Json& message) {
        Room& room = *connection.room;
        if (room.master != connection.actor) {
            return SendError(connection, ErrorCode::NotMaster, "only the master client may",
                             "setMaster");
        }
        const auto set = Messages::SetMaster::FromJson(message);
        if (!set) {
            return SendError(connection, set.Code(), set.Message(), Messages::SetMaster::kType);
        }
        // Without this check the role could go to a number nobody has, and then no member would
        // pass the master test above.
        if (room.Find(set->actor) == nullptr) {
            return SendError(connection, ErrorCode::NoSuchMember, "no such member",
                             Messages::SetMaster::kType);
        }
        room.master = set->actor;
        Changed(room);
        ToRoom(room, Encode(Messages::Master{room.master}.ToJson()));
    }

    void Call(Connection& connection, const Json& message) {
        Room& room = *connection.room;
        auto call = Messages::CallRequest::FromJson(message, _limits);
        if (!call) {
            return SendError(connection, call.Code(), call.Message(), Messages::CallRequest::kType);
        }
        Member* target = nullptr;
        if (call->target) {
            target = room.Find(*call->target);
            if (target == nullptr) {
                return SendError(connection, ErrorCode::NoSuchMember, "no such member",
                                 Messages::CallRequest::kType);
            }
        }
        Frame frame = Encode(
            Messages::CallNotice{connection.actor, std::move(call->method), std::move(call->args)}
                .ToJson());
        // Counted once by its encoded size, however many members receive it.
        connection.roomTraffic.Add(frame->size(), _messageTime);
        if (target != nullptr) {
            // A call with a target goes to that member alone; one without goes to everybody, the
            // caller included.
            Queue(_connections.at(target->connection), frame);
        } else {
            ToRoom(room, frame);
        }
    }

    // ---- rooms the server runs ----

    // Makes the room one whose game the server runs, as the create's "authority" asks.
    std::optional<Refusal> RunGame(Room& room, const Messages::AuthorityRequest& request,
                                   int maxPlayers) {
        // Changes the room in place and may stop halfway, which is all right because Create throws
        // the room away on a refusal. An empty pointer from Make means that the requested game
        // cannot be run.
        room.authority =
            Authority::AuthorityRoom::Make(request, maxPlayers, _recorder != nullptr, _seeds);
        if (!room.authority) {
            return Refusal{ErrorCode::BadValue,
                           "the server runs sdm, tbl, mau, cre and rem for 2 or 4 players"};
        }
        // The room list is open to anybody in the lobby, so it may carry only keys that may be
        // compared in this room.
        for (const std::string& key : room.lobbyKeys) {
            if (!room.authority->MayCompare(key)) {
                return Refusal{ErrorCode::BadValue, "the lobby may not list " + key};
            }
        }
        // The game's keys are the server's, whatever the creator proposed.
        std::vector<std::string> proposed;
        // The keys are gathered first and erased afterwards, because erasing shifts the array this
        // loop walks.
        for (const RoomProperties::Entry& entry : room.properties) {
            if (room.authority->IsGameKey(entry.key)) {
                proposed.push_back(entry.key);
            }
        }
        for (const std::string& key : proposed) {
            room.properties.Erase(key);
        }
        for (const auto& [key, value] : room.authority->Truth()) {
            room.properties.Set(key, Authority::ValueText(value));
        }
        return std::nullopt;
    }

    // The returned function refers to the room and must not outlive it. It is meant to be passed
    // straight into a call, as is done throughout here.
    static std::function<bool(std::string_view)> Presence(const Room& room) {
        return [&room](std::string_view nickname) {
            return std::any_of(room.members.begin(), room.members.end(),
                               [nickname](const Member& m) { return m.nickname == nickname; });
        };
    }

    // A removed key means no holder. A value that is not a string becomes a one-character text, so
    // that the game is asked about a holder and does not take the seat for an empty one.
    static std::optional<std::string> HolderOf(const Messages::WriteEntry& entry) {
        if (entry.IsNull()) {
            return std::nullopt;
        }
        const Json value = Json::parse(entry.text, nullptr, false);
        return value.is_string() ? value.get<std::string>() : std::string("\x01");
    }

    // Why a member may not write this to a room the server runs: the game's keys are the
    // server's, seats are claimed by the rules of AuthorityRoom::HolderRefusal, and a
    // compare-and-set tests only what every member sees.
    std::optional<Refusal> GameWriteRefusal(const Connection& connection, const Room& room,
                                            std::span<const Messages::WriteEntry> props,
                                            std::span<const Messages::WriteEntry> expected) const {
        const Authority::AuthorityRoom& game = *room.authority;
        // Each entry is looked at before anything is applied, so one forbidden key turns down the
        // whole write. The expectations come first: they too would give something away, by whether
        // the write succeeds.
        for (const Messages::WriteEntry& entry : expected) {
            if (!game.MayCompare(entry.key)) {
                return Refusal{ErrorCode::ReadOnly,
                               std::string(entry.key) + " cannot be tested in this room"};
            }
        }
        for (const Messages::WriteEntry& entry : props) {
            if (game.IsGameKey(entry.key)) {
                return Refusal{ErrorCode::ReadOnly,
                               std::string(entry.key) + " is written by the server in this room"};
            }
            if (const auto seat = game.SeatOfHolderKey(entry.key)) {
                if (auto refusal =
                        game.HolderRefusal(*seat, HolderOf(entry), connection.nickname,
                                           room.master == connection.actor, Presence(room))) {
                    return Refusal{ErrorCode::ReadOnly, std::move(*refusal)};
                }
            }
        }
        return std::nullopt;
    }

    static bool Comparable(const Authority::AuthorityRoom& game, const Json& expected) {
        for (const auto& [key, value] : expected.items()) {
            if (!game.MayCompare(key)) {
                return false;
            }
        }
        return true;
    }

    // After an applied write: the seats' holders as written; a member whose seat changed gets
    // what it sees differently from there, and the game goes on when every seat is held.
    void SeatsWritten(Room& room, std::span<const Messages::WriteEntry> props) {
        Authority::AuthorityRoom& game = *room.authority;
        // Taken before the holders change, because what a member sees depends on its seat;
        // afterwards the old view could not be told any more. The list runs parallel to the
        // members, who do not change in this function.
        std::vector<int> audiences;
        for (const Member& member : room.members) {
            audiences.push_back(game.AudienceOf(member.nickname));
        }
        bool seats = false;
        for (const Messages::WriteEntry& entry : props) {
            if (const auto seat = game.SeatOfHolderKey(entry.key)) {
                game.SetHolder(*seat, HolderOf(entry));
                seats = true;
            }
        }
        if (!seats) {
            return;
        }
        for (std::size_t i = 0; i < room.members.size(); ++i) {
            const Member& member = room.members[i];
            const std::string text =
                game.SwitchText(audiences[i], game.AudienceOf(member.nickname));
            if (!text.empty()) {
                // The actor 0 marks a frame as the server's own, since members are numbered from
                // 1.
                Queue(*member.link, PropsFrame(0, text));
            }
        }
        RunRoom(room);
    }

    // The properties come as finished JSON text and are set into the frame without being parsed.
    Frame PropsFrame(int actor, std::string_view props) {
        std::shared_ptr<std::string> text = _framePool.Take();
        Messages::Props::Append(*text, actor, props);
        return text;
    }

    void Move(Connection& connection, const Json& message) {
        Room& room = *connection.room;
        if (!room.authority) {
            return SendError(connection, ErrorCode::BadMove, "the server runs no game in this room",
                             "move");
        }
        Authority::AuthorityRoom& game = *room.authority;
        const auto move = Messages::MoveMessage::FromJson(message);
        std::vector<Authority::ViewChange> changes;
        // A message that cannot be read is refused like a bad move. The refusal goes to the sender
        // alone and carries the game's step; the changes are published only when the move was
        // taken.
        const ErrorCode code = move ? game.Move(connection.nickname, connection.actor, *move,
                                                _seconds(), Presence(room), changes)
                                    : ErrorCode::BadMove;
        if (code != ErrorCode::None) {
            Messages::MoveRefusedMessage refused{code, game.Step(), "move refused"};
            Queue(connection, MakeFrame(refused.ToJson().dump()));
            return;
        }
        Publish(room, changes);
    }

    // Lets the game act on the present moment and on who is here. It is called when a member comes
    // or goes, when a seat changes hands and when the room's timer is due.
    void RunRoom(Room& room) {
        std::vector<Authority::ViewChange> changes;
        room.authority->Run(_seconds(), Presence(room), changes);
        Publish(room, changes);
    }

    // Each change into the room's store, and to each member as its seat sees it.
    void Publish(Room& room, std::vector<Authority::ViewChange>& changes) {
        Authority::AuthorityRoom& game = *room.authority;
        for (const Authority::ViewChange& change : changes) {
            if (_watch) {
                _watch(room.name, change);
            }
            // The room's store gets the full values, hidden ones included; the members below get
            // only the text made for their audience. An empty variant stands for a removed key.
            for (const auto& [key, value] : change.write) {
                if (std::holds_alternative<std::monostate>(value)) {
                    room.properties.Erase(key);
                } else {
                    room.properties.Set(key, Authority::ValueText(value));
                }
            }
            // One frame for each audience, made when its first member needs it and shared by the
            // rest. Five slots hold audiences -1 to 3, shifted by one: audience 2 uses slot 3.
            // More audiences would need a larger array.
            std::array<Frame, 5> frames;
            for (const Member& member : room.members) {
                const int audience = game.AudienceOf(member.nickname);
                const std::string& view = change.ViewOf(audience);
                if (view.empty()) {
                    continue;
                }
                Frame& frame = frames[static_cast<std::size_t>(audience + 1)];
                if (!frame) {
                    frame = PropsFrame(change.actor, view);
                }
                Queue(*member.link, frame);
            }
        }
        if (!changes.empty()) {
            Changed(room);
        }
        // The finished game is taken out whether or not there is a recorder for it.
        if (auto finished = game.TakeFinishedGame(); finished && _recorder != nullptr) {
            _recorder->Finished(room.name, *finished);
        }
        if (!game.Failure().empty()) {
            Log("room " + room.name + " stopped: " + game.Failure());
        }
        // Comes last, because the game's next due time depends on what has just happened.
        Schedule(room);
    }

    void Schedule(Room& room) {
        // A room has at most one timer, so the old entry goes before a new one is made. A game
        // with nothing due stays without one until a member or a write sets it going again.
        if (room.timer) {
            _timers.erase(*room.timer);
            room.timer.reset();
        }
        if (const auto due = room.authority->Due()) {
            room.timer = _timers.emplace(*due, &room);
        }
    }

    // The bots' and the turn timer's moves whose time has come.
    void RunDueRooms() {
        // The time is read once. A room that is due again by then runs again in this loop, while
        // one set for later waits for another Flush.
        const double now = _seconds();
        while (!_timers.empty() && _timers.begin()->first <= now) {
            Room& room = *_timers.begin()->second;
            // Removed and reset before the game runs: Schedule would otherwise erase the same
            // entry a second time.
            _timers.erase(_timers.begin());
            room.timer.reset();
            RunRoom(room);
        }
    }

  public:
    // In seconds of the steady clock. Moves are made by Flush, so the caller has to see to it that
    // one happens about then.
    std::optional<double> NextTimer() const {
        return _timers.empty() ? std::nullopt : std::optional(_timers.begin()->first);
    }
    void SetGameRecorder(Authority::GameRecorder* recorder) { _recorder = recorder; }
    void SetGameWatch(GameWatch watch) { _watch = std::move(watch); }
    void SetSeedSource(std::function<std::int32_t()> seeds) {
        // An empty function brings back the default source, so a room can always draw a seed.
        _seeds = seeds ? std::move(seeds) : Authority::AuthorityRoom::SecureSeed;
    }

  private:
    ServerLimits _limits;
    ConnectionSink& _sink;
    LogFunction _log;
    std::unordered_map<ConnectionId, Connection> _connections;
    std::map<std::uint64_t, std::unique_ptr<Room>> _rooms;  // in creation order
    std::unordered_map<std::string, Room*> _roomsByName;
    std::set<ConnectionId> _lobby;
    std::vector<ConnectionId> _flushList;
    std::vector<ConnectionId> _overflowed;
    // Must stay above the reference below, which is bound to it when the core has no shared state
    // from outside.
    std::unique_ptr<ServerShared> _ownShared;  // when the core is the whole server
    ServerShared& _shared;
    int _loop = 0;
    Handover _handover;
    ClusterDirectory* _cluster = nullptr;
    LoopPost _toLoop;
    // Connections whose request waits for the cluster: what to do with the answer, and what
    // to undo when the connection went first.
    std::unordered_map<ConnectionId,
                       std::pair<std::function<void(Connection&)>, std::function<void()>>>
        _awaiting;
    std::string _claimed;  // the room key a create is making after the cluster's claim
    std::set<std::uint64_t> _listChangedRooms;  // by order
    std::uint64_t _sentListVersion = 0;         // the room list the lobby has
    std::uint64_t _joinAfter = 0;               // a handed-over random join goes on from here
    bool _bindingsChanged = false;              // by this core since its last LogBindings
    CoreStats _stats;
    std::size_t _members = 0;  // in every room
    bool _draining = false;
    // The acknowledgement is the same for each plain write, so it is encoded once and shared.
    Frame _propsAck = Encode(Messages::PropsAck{}.ToJson());
    // Built from the limits, which therefore have to be declared, and so initialised, before it.
    WriteParser _writeParser{_limits};
    Messages::PropertyWriteReader _writeReader;
    FramePool _framePool;
    double _roomGrace = 0;
    std::function<double()> _roomClock;
    RoomStore* _store = nullptr;
    std::set<std::string> _changedRooms;
    // Keys of rooms that were restored or emptied by a drop. A room that fills again stays in here
    // until the next ExpireRooms.
    std::set<std::string> _kept;
    ClockFunction _wallClock = SystemSeconds;
    SteadyClock _seconds = SteadySeconds;
    RateBudgets _rates{_limits};
    // The message being read: its size and when it came.
    std::size_t _messageBytes = 0;
    double _messageTime = 0;
    std::multimap<double, Room*> _timers;  // rooms the server runs, by when they move next
    Authority::GameRecorder* _recorder = nullptr;
    GameWatch _watch;
    std::function<std::int32_t()> _seeds = Authority::AuthorityRoom::SecureSeed;
};

// A core that is the whole server: it keeps its own shared state and, with no handover function,
// never passes a connection to another loop.
ServerCore::ServerCore(ServerLimits limits, ConnectionSink& sink)
    : _impl(std::make_unique<Impl>(limits, sink, nullptr, 0, nullptr)) {}
// One of several cores on the same shared state, which has to outlive it. The loop number is how
// the others find its rooms.
ServerCore::ServerCore(ServerLimits limits, ConnectionSink& sink, ServerShared& shared, int loop,
                       Handover handover)
    : _impl(std::make_unique<Impl>(limits, sink, &shared, loop, std::move(handover))) {}
// Defined here and not in the class, because deleting the Impl needs its full definition.
ServerCore::~ServerCore() = default;
void ServerCore::OnOpen(ConnectionId id, std::string_view peerAddress) {
    _impl->Open(id, peerAddress);
}
void ServerCore::RefuseOpen(ConnectionId id, std::string_view peerAddress) {
    _impl->RefuseOpen(id, peerAddress);
}
void ServerCore::OnMessage(ConnectionId id, std::string_view text) {
    _impl->Message(id, text);
}
void ServerCore::OnClose(ConnectionId id) {
    _impl->Close(id);
}
// Has to follow the calls that queue something, since replies wait in the connections' queues
// until then.
void ServerCore::Flush() {
    _impl->Flush();
}
void ServerCore::SetLog(LogFunction log) {
    _impl->SetLog(std::move(log));
}
void ServerCore::SetRoomGrace(double seconds, std::function<double()> clock) {
    _impl->SetRoomGrace(seconds, std::move(clock));
}
void ServerCore::SetRoomStore(RoomStore* store) {
    _impl->SetRoomStore(store);
}
bool ServerCore::RestoreRoom(const RoomSnapshot& room) {
    return _impl->RestoreRoom(room);
}
void ServerCore::ExpireRooms() {
    _impl->ExpireRooms();
}
void ServerCore::SetClock(ClockFunction clock) {
    _impl->SetClock(std::move(clock));
}
bool ServerCore::UseStateFile(const std::string& path, std::string& error) {
    return _impl->UseStateFile(path, error);
}
void ServerCore::SaveState() {
    _impl->SaveState();
}
void ServerCore::Tick() {
    _impl->Tick();
}
void ServerCore::SetSteadyClock(SteadyClock clock) {
    _impl->SetSteadyClock(std::move(clock));
}
std::size_t ServerCore::ConnectionCount() const {
    return _impl->ConnectionCount();
}
std::size_t ServerCore::RoomCount() const {
    return _impl->RoomCount();
}
std::optional<double> ServerCore::NextTimer() const {
    return _impl->NextTimer();
}
void ServerCore::SetGameRecorder(Authority::GameRecorder* recorder) {
    _impl->SetGameRecorder(recorder);
}
void ServerCore::SetGameWatch(GameWatch watch) {
    _impl->SetGameWatch(std::move(watch));
}
void ServerCore::SetSeedSource(std::function<std::int32_t()> seeds) {
    _impl->SetSeedSource(std::move(seeds));
}

bool ServerCore::Holds(ConnectionId id) const {
    return _impl->Holds(id);
}
// The counterpart of a handover: called on the core that the other one named, which then answers
// the request the connection brought.
void ServerCore::Adopt(HandedConnection connection) {
    _impl->Adopt(std::move(connection));
}
void ServerCore::PublishRoomList() {
    _impl->PublishRoomList();
}
const CoreStats& ServerCore::Stats() const {
    return _impl->Stats();
}
void ServerCore::SetCluster(ClusterDirectory* cluster, LoopPost toLoop) {
    _impl->SetCluster(cluster, std::move(toLoop));
}

// The seat is only promised: it shows in the room as taken, but no member exists until a join
// brings the ticket.
ErrorCode ServerCore::ReserveSeat(const std::string& key, const std::string& nickname,
                                  const std::string& ticket, double seconds) {
    return _impl->ReserveSeat(key, nickname, ticket, seconds);
}

void ServerCore::Drain(int seconds) {
    _impl->Drain(seconds);
}

}  // namespace Net
