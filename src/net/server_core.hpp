#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/connection_sink.hpp"
#include "net/error_code.hpp"
#include "net/handed_connection.hpp"
#include "net/room_snapshot.hpp"
#include "net/server_limits.hpp"
#include "net/server_stats.hpp"

namespace Net {

namespace Authority {
class GameRecorder;
struct ViewChange;
}  // namespace Authority
class ServerShared;
class ClusterDirectory;

// The room server's logic with no I/O and no threads: rooms, the lobby's room list,
// matchmaking, properties with compare-and-set, the master client, remote-call routing,
// nickname ownership and limits. A transport feeds it connection events and messages and
// calls Flush() at the end of each turn of its event loop; everything the core has to say goes
// out through the ConnectionSink, one SendBatch per connection per Flush. All calls must come
// from one thread.
class ServerCore {
  public:
    using LogFunction = std::function<void(std::string_view line)>;
    // Wall-clock seconds since the epoch; nickname expiry counts in days of it.
    using ClockFunction = std::function<std::int64_t()>;
    // Seconds on a clock that never goes back; the rate budgets run on it.
    using SteadyClock = std::function<double()>;

    // Moves a lobby connection to the core of the given loop (ServerCore::Adopt there).
    using Handover = std::function<void(HandedConnection&& connection, int loop)>;

    // The whole server.
    ServerCore(ServerLimits limits, ConnectionSink& sink);
    // The rooms of one event loop of a server whose loops share `shared`; a join for a room of
    // another loop hands the connection over.
    ServerCore(ServerLimits limits, ConnectionSink& sink, ServerShared& shared, int loop,
               Handover handover);
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // A new connection. Refused (closed through the sink) when its address has too many.
    void OnOpen(ConnectionId id, std::string_view peerAddress);
    // A connection the transport will not admit (its address holds too many, half-open ones
    // included): told why and closed through the sink. The core does not keep it.
    void RefuseOpen(ConnectionId id, std::string_view peerAddress);
    // One whole JSON message from the connection.
    void OnMessage(ConnectionId id, std::string_view text);
    // The connection is gone; counts as leaving its room. Unknown ids are ignored, so calling
    // this after the core itself closed the connection is harmless.
    void OnClose(ConnectionId id);
    // Ends a batch: hands every connection's queued frames to the sink and sends the room list
    // to the lobby if it changed.
    void Flush();

    // Server lines (connections, rooms, refusals) for the daemon's log. Never carries secrets.
    void SetLog(LogFunction log);
    // Replaces the system clock (tests).
    void SetClock(ClockFunction clock);

    // Keeps the nickname table in a file (BindingStore): loads it now, logs every change
    // before the next batch goes out, and folds the log into the file off the loop. False and
    // a message in error when the file could not be read (an unreadable one is set aside; the
    // server starts with an empty table then).
    bool UseStateFile(const std::string& path, std::string& error);
    // Writes the whole nickname table into its file (at shutdown).
    void SaveState();
    // Housekeeping the transport calls about once a second: drops the kept rooms whose members
    // did not come back (ExpireRooms), forgets long-idle nicknames.
    void Tick();
    // The steady clock unless set (virtual time in the in-memory network).
    void SetSteadyClock(SteadyClock clock);

    // Seconds a room without members is kept when nothing else is configured.
    static constexpr double DefaultRoomGrace = 60;

    // Keeping rooms for players who come back. A room whose last member's connection dropped
    // (not a leave), and every restored room, stays `seconds` without members; the clock gives
    // seconds. 0 (the default) removes a room as its last member goes.
    void SetRoomGrace(double seconds, std::function<double()> clock);
    // Hands every changed or removed room to the store once per Flush (null: none).
    void SetRoomStore(RoomStore* store);
    // A room from a store, with no members until they join again. False when a room of that
    // name exists or the snapshot is not a room this server could hold.
    bool RestoreRoom(const RoomSnapshot& room);
    // Removes the kept rooms whose grace is over (Flush does it too).
    void ExpireRooms();

    // Rooms whose game the server runs (created with "authority"): when the next bot's or
    // time-out move is due on the steady clock; Flush makes the moves whose time has come.
    std::optional<double> NextTimer() const;
    // Hands each finished game of those rooms to the recorder (null: none are recorded).
    void SetGameRecorder(Authority::GameRecorder* recorder);
    // Told every applied move and transition of those rooms, true write and views, with the
    // room's name (the simulator checks its clients against it; null: nobody is told).
    using GameWatch =
        std::function<void(std::string_view room, const Authority::ViewChange& change)>;
    void SetGameWatch(GameWatch watch);
    // Replaces the cryptographic source of the deals' and bots' seeds (reproducible runs of
    // the simulator and tests; null: back to the secure one). Never for a public server.
    void SetSeedSource(std::function<std::int32_t()> seeds);

    std::size_t ConnectionCount() const;
    std::size_t RoomCount() const;
    bool Holds(ConnectionId connection) const;

    // A connection another loop's core handed over; its request is answered here.
    void Adopt(HandedConnection connection);
    // Puts this core's room-list changes into the shared list now (Flush does it too).
    void PublishRoomList();

    // Counters any thread may read while the core runs.
    const CoreStats& Stats() const;
    // Runs a task on this core's loop (and ends a turn there).
    using LoopPost = std::function<void(std::function<void()> task)>;
    // One node of a cluster: named creates claim their name through `cluster`, joins and random
    // joins for rooms of other nodes reserve a seat there and answer "redirect". Its answers
    // come back through `toLoop`. Before the loops run.
    void SetCluster(ClusterDirectory* cluster, LoopPost toLoop);
    // A seat for a player another node sends here with `ticket` (a join that carries it finds
    // its seat kept). NoSuchRoom, RoomClosed or RoomFull when it cannot be promised.
    ErrorCode ReserveSeat(const std::string& key, const std::string& nickname,
                          const std::string& ticket, double seconds);
    // Shutting down: creates are refused ("draining"), running rooms go on; every welcomed
    // connection is told how many seconds they have.
    void Drain(int seconds);

  private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Net
