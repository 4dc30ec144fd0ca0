#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/connection_sink.hpp"
#include "net/server_stats.hpp"
#include "net/ws/websocket_server_handler.hpp"
#include "net/ws/websocket_server_options.hpp"

namespace Net {

class WebSocketConnection;

// The room server's WebSocket edge: one thread running one io_context that accepts, reads text
// frames into the handler and writes each connection's queued frames once per loop turn.
// The ConnectionSink calls (and every handler call) happen on that thread only.
class WebSocketServer final : public ConnectionSink {
  public:
    explicit WebSocketServer(WebSocketServerOptions options);
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;
    ~WebSocketServer() override;

    // Binds and listens (throws std::runtime_error when it cannot); Start does it if needed.
    void Listen();
    // Binds and listens unless it did, then starts the thread.
    void Start(WebSocketServerHandler& handler);
    // The port to listen on, before Listen (the port another server of this process got).
    void UsePort(std::uint16_t port) { _options.port = port; }
    // The bound port, valid after Start.
    std::uint16_t Port() const { return _port; }
    // Stops accepting, closes every connection (the handler sees each close) and joins the
    // thread. Callable from any thread but the server's; idempotent.
    void Stop();
    // Runs a task on the server thread.
    void Post(std::function<void()> task);

    void Send(ConnectionId connection, Frame frame) override;
    void SendBatch(ConnectionId connection, std::span<const Frame> frames) override;
    void Close(ConnectionId connection, const std::string& reason) override;

    // Connections closed because their write queue overflowed (any thread may ask).
    std::uint64_t SendQueueDrops() const { return _sendQueueDrops.Get(); }
    // CPU seconds the server's thread has used: its loop's busy time (any thread may ask).
    double BusySeconds();

    // Raises this process's open-files soft limit to its hard limit.
    static void RaiseOpenFilesLimit();

    // Used by WebSocketConnection.
    const WebSocketServerOptions& Options() const { return _options; }
    void Log(std::string_view line) const;
    void ConnectionOpened(WebSocketConnection& connection);
    void ConnectionMessage(WebSocketConnection& connection, std::string_view text);
    void ConnectionFinished(WebSocketConnection& connection, const std::string& reason);
    void MarkForFlush(WebSocketConnection& connection);
    void RequestTurnEnd();

  private:
    void Accept();
    void ScheduleTick();
    void EndTurn();
    void BeginShutdown();

    WebSocketServerOptions _options;
    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor;
    boost::asio::steady_timer _retryTimer;
    boost::asio::steady_timer _shutdownTimer;
    boost::asio::steady_timer _tickTimer;
    WebSocketServerHandler* _handler = nullptr;
    std::uint16_t _port = 0;
    ConnectionId _nextId = 1;
    std::unordered_map<ConnectionId, std::shared_ptr<WebSocketConnection>> _connections;
    std::shared_ptr<AddressCounts> _addressCounts;
    bool _listening = false;
    StatCounter _sendQueueDrops;
    std::size_t _dropped = 0;  // sockets closed at accept since the last tick
    std::vector<std::shared_ptr<WebSocketConnection>> _toFlush;
    std::vector<std::shared_ptr<WebSocketConnection>> _flushing;
    bool _turnEndPosted = false;
    bool _stopping = false;
    std::mutex _stopMutex;
    std::thread _thread;
};

}  // namespace Net
