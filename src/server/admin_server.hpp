#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "net/ws/websocket_endpoint.hpp"

namespace Server {

// The operator's HTTP port: GET /metrics (Prometheus text), /livez and /readyz, on a thread of
// its own so that a scrape never waits for a busy loop.
class AdminServer {
  public:
    struct Pages {
        std::function<std::string()> metrics;
        std::function<bool()> ready;
    };

    AdminServer(Net::WebSocketEndpoint endpoint, Pages pages);
    AdminServer(const AdminServer&) = delete;
    AdminServer& operator=(const AdminServer&) = delete;
    ~AdminServer();

    // Binds (throws std::runtime_error when it cannot) and starts the thread.
    void Start();
    std::uint16_t Port() const { return _port; }
    void Stop();

  private:
    void Accept();

    Net::WebSocketEndpoint _endpoint;
    Pages _pages;
    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor;
    std::uint16_t _port = 0;
    std::thread _thread;
};

}  // namespace Server
