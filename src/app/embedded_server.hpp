#pragma once

#include <memory>
#include <string>

#include "net/ws/websocket_endpoint.hpp"

namespace Net {
class ServerCore;
class WebSocketCoreHandler;
class WebSocketServer;
}  // namespace Net

namespace App {

// The room server hosted inside the program when none is configured, so that two windows on
// one machine (or a LAN) can play together. It runs on its own thread; destroying it closes
// every connection.
class EmbeddedServer {
  public:
    static constexpr const char* DefaultHost = "127.0.0.1";
    static constexpr unsigned short DefaultPort = 7350;

    // Listens on the endpoint (port 0: any free port). When the address is taken, Hosting() is
    // false and the caller uses whatever listens there; the reason is in Problem().
    explicit EmbeddedServer(Net::WebSocketEndpoint endpoint = {DefaultHost, DefaultPort});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    bool Hosting() const { return _server != nullptr; }
    // Where clients connect (the bound port when hosting).
    const Net::WebSocketEndpoint& Endpoint() const { return _endpoint; }
    const std::string& Problem() const { return _problem; }

  private:
    Net::WebSocketEndpoint _endpoint;
    std::string _problem;
    // Destroyed in reverse: the handler and the core go before the server they write to.
    std::unique_ptr<Net::WebSocketServer> _server;
    std::unique_ptr<Net::ServerCore> _core;
    std::unique_ptr<Net::WebSocketCoreHandler> _handler;
};

}  // namespace App
