#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "net/connection_sink.hpp"
#include "net/handed_connection.hpp"
#include "net/server_core.hpp"
#include "net/server_shared.hpp"
#include "net/ws/websocket_server_handler.hpp"

namespace Net {

// What one loop sends another, in batches, once per turn of its event loop.
struct LoopMessage {
    ConnectionId id = 0;
    std::string text;
};
struct LoopSocketClosed {
    ConnectionId id = 0;
};
struct LoopHandover {
    HandedConnection connection;
};
struct LoopFrames {
    ConnectionId id = 0;
    std::vector<Frame> frames;
};
struct LoopCloseRequest {
    ConnectionId id = 0;
    std::string reason;
};
using LoopItem =
    std::variant<LoopMessage, LoopSocketClosed, LoopHandover, LoopFrames, LoopCloseRequest>;

// One event loop of a room server with several: its sockets' events (from its transport) and
// its own core, whose rooms live on this loop for their whole life. A socket stays on the loop
// that accepted it (its home); while the connection is in a room of another loop, its messages
// go there and that core's frames come back, in one batch per loop and turn. Handovers always
// pass through the home loop, so a connection's messages and frames keep their order.
// Every call on the loop's own thread.
class ServerLoop final : public WebSocketServerHandler, private ConnectionSink {
  public:
    // Delivers items to another loop, which runs Receive with them and then ends a turn.
    using Post = std::function<void(int loop, std::vector<LoopItem>&& items)>;

    // `io`: this loop's transport. Connection ids name their home loop (HomeOf).
    ServerLoop(const ServerLimits& limits, ServerShared& shared, int loop, int loopCount,
               ConnectionSink& io, Post post);

    static int HomeOf(ConnectionId id, int loopCount) {
        return static_cast<int>((id - 1) % static_cast<ConnectionId>(loopCount));
    }

    ServerCore& Core() { return _core; }
    const ServerCore& Core() const { return _core; }

    void OnOpen(ConnectionId connection, const std::string& peerAddress) override;
    void OnRefused(ConnectionId connection, const std::string& peerAddress) override;
    void OnMessage(ConnectionId connection, std::string_view text) override;
    void OnClose(ConnectionId connection) override;
    // Flushes the core and posts what other loops are owed.
    void OnTurnEnd() override;
    // Posts what other loops are owed, the core not flushed.
    void PostOutbox();
    void OnTick() override { _core.Tick(); }

    // A batch from another loop.
    void Receive(std::vector<LoopItem>&& items);

    // Connections whose socket is on this loop, and those of them in another loop's room.
    std::size_t Sockets() const { return _sockets.size(); }
    std::size_t Away() const { return _away.size(); }

  private:
    void Send(ConnectionId connection, Frame frame) override;
    void SendBatch(ConnectionId connection, std::span<const Frame> frames) override;
    void Close(ConnectionId connection, const std::string& reason) override;

    // A connection homed here whose core is another loop's.
    struct Route {
        int loop = 0;
        std::uint64_t forwarded = 0;  // messages sent there since it went
    };
    // A connection back from another loop, with messages still on their way back from there:
    // what its socket brings meanwhile waits behind them.
    struct Returning {
        std::uint64_t outstanding = 0;
        std::vector<LoopItem> held;
    };

    bool IsHome(ConnectionId id) const { return HomeOf(id, _loopCount) == _loop; }
    void To(int loop, LoopItem item) {
        _outbox[static_cast<std::size_t>(loop)].push_back(std::move(item));
    }
    void HandOver(HandedConnection&& connection, int loop);
    void Handle(LoopItem& item);
    void Deliver(ConnectionId id, std::string_view text);
    void SocketClosed(ConnectionId id);
    void Returned(ConnectionId id);

    int _loop;
    int _loopCount;
    ConnectionSink& _io;
    Post _post;
    ServerCore _core;
    std::unordered_set<ConnectionId> _sockets;                // open sockets homed here
    std::unordered_map<ConnectionId, Route> _away;            // homed here, held elsewhere
    std::unordered_map<ConnectionId, Returning> _returning;   // homed here
    std::unordered_map<ConnectionId, std::uint64_t> _guests;  // held here, homed elsewhere
    std::vector<std::vector<LoopItem>> _outbox;               // per loop
};

}  // namespace Net
