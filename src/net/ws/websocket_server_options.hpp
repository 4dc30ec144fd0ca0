#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Net {

struct WebSocketServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7350;  // 0 picks a free port; see WebSocketServer::Port
    std::size_t maxMessageBytes = 64 * 1024;
    // A connection whose unsent frames exceed this (a client that stopped reading) is closed.
    std::size_t maxQueuedBytes = 4 * 1024 * 1024;
    // A line per connection opened and closed (off when the handler logs its own).
    bool logConnections = true;
    // How long Stop lets peers answer the close frames before their sockets are dropped.
    std::chrono::milliseconds shutdownGrace{1000};
    // One line per event (no trailing newline). Empty: lines go to stderr.
    std::function<void(std::string_view)> log;
};

}  // namespace Net
