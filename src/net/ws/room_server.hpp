#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/cluster_directory.hpp"
#include "net/server_core.hpp"
#include "net/server_limits.hpp"
#include "net/server_loop.hpp"
#include "net/server_shared.hpp"
#include "net/ws/websocket_server.hpp"
#include "net/ws/websocket_server_options.hpp"

namespace Net {

// The room server on several event loops, one thread each, on one port: the kernel spreads
// new sockets over the loops, each loop holds its own rooms, and the loops share only the
// lobby's state (ServerShared). One loop is the server of old.
class RoomServer {
  public:
    RoomServer(const ServerLimits& limits, WebSocketServerOptions options, int loops);
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;
    ~RoomServer();

    // Binds every loop to the port (throws std::runtime_error when it cannot) and starts them.
    void Start();
    std::uint16_t Port() const { return _servers.front()->Port(); }
    // Closes every connection and joins the threads. Idempotent.
    void Stop();

    int Loops() const { return static_cast<int>(_loops.size()); }
    // A loop's core: before Start and after Stop from any thread, meanwhile from its loop only.
    ServerCore& Core(int loop) { return _loops[static_cast<std::size_t>(loop)]->Core(); }
    // Runs a task on a loop's thread.
    void Post(int loop, std::function<void()> task);

    // Shutting down: no new rooms on any loop, every connection told (ServerCore::Drain).
    void Drain(int seconds);
    // Any thread may read these while the server runs.
    const CoreStats& Stats(int loop) { return Core(loop).Stats(); }
    double BusySeconds(int loop) { return _servers[static_cast<std::size_t>(loop)]->BusySeconds(); }
    std::uint64_t TransportDrops(int loop) const {
        return _servers[static_cast<std::size_t>(loop)]->SendQueueDrops();
    }
    // Members of rooms on every loop.
    std::uint64_t Members();

    // One node of a cluster (ServerCore::SetCluster on every loop). Before Start.
    void UseCluster(ClusterDirectory& cluster);
    ServerShared& Shared() { return _shared; }
    // Promises a seat in a room of this node to a player another node sends here; `done` gets
    // the outcome on the room's loop (NoSuchRoom at once when no loop holds the room).
    void ReserveSeat(const std::string& key, const std::string& nickname, const std::string& ticket,
                     double seconds, std::function<void(ErrorCode)> done);

  private:
    void Deliver(int loop, std::vector<LoopItem>&& items);
    void Wake(int loop);

    ServerShared _shared;
    std::vector<std::unique_ptr<WebSocketServer>> _servers;
    std::vector<std::unique_ptr<ServerLoop>> _loops;
    std::unique_ptr<std::atomic<bool>[]> _woken;
};

}  // namespace Net
