#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>

#include "net/client_transport.hpp"

namespace Net {

// A ClientTransport over WebSocket (ws://HOST:PORT/). Connecting, reading and writing happen
// on a thread of the transport's own; every listener call goes through the dispatcher.
// The listener gets OnTransportOpen once connected and OnTransportClosed exactly once: after a
// failure to connect, a lost connection, the server's close (with its reason) or Close().
// After the transport is destroyed the listener hears nothing more.
class WebSocketClientTransport final : public ClientTransport {
  public:
    WebSocketClientTransport(std::string host, std::uint16_t port, Dispatcher dispatcher);
    ~WebSocketClientTransport() override;
    WebSocketClientTransport(const WebSocketClientTransport&) = delete;
    WebSocketClientTransport& operator=(const WebSocketClientTransport&) = delete;

    // Call once. Messages sent before the connection is up are queued.
    void Open(ClientTransportListener& listener) override;
    void Send(std::string text) override;
    void Close() override;

  private:
    class Session;
    struct Delivery;

    std::unique_ptr<boost::asio::io_context> _io;  // destroyed last: queued tasks hold the session
    std::string _host;
    std::uint16_t _port;
    Dispatcher _dispatcher;
    std::shared_ptr<Delivery> _delivery;
    std::shared_ptr<Session> _session;
    std::thread _thread;
};

}  // namespace Net
