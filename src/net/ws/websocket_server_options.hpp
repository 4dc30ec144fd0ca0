#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/server_limits.hpp"
#include "net/ws/address_counts.hpp"
#include "net/ws/connection_timeouts.hpp"

namespace Net {

struct WebSocketServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7350;  // 0 picks a free port; see WebSocketServer::Port
    std::size_t maxMessageBytes = 64 * 1024;
    // A connection whose unsent frames exceed this (a client that stopped reading) is closed.
    std::size_t maxQueuedBytes = 4 * 1024 * 1024;
    ConnectionTimeouts timeouts;
    // Sockets one peer address may hold, those still in the upgrade included; further ones
    // are answered "503" and closed before anything is read. 0: no bound.
    std::size_t maxConnectionsPerAddress = 0;
    // Bytes read from one connection per second, control frames included, and the burst above
    // that rate; a connection over it is read again only when its budget is back (0: unbounded).
    std::size_t readBytesPerSecond = 256 * 1024;
    std::size_t readBurstBytes = 1024 * 1024;
    // A line per connection opened and closed (off when the handler logs its own).
    bool logConnections = true;
    // How long Stop lets peers answer the close frames before their sockets are dropped.
    std::chrono::milliseconds shutdownGrace{1000};
    // One line per event (no trailing newline). Empty: lines go to stderr.
    std::function<void(std::string_view)> log;
    // Several servers of one process on one port (one per event loop): the kernel spreads
    // new sockets over them.
    bool reusePort = false;
    // Connection ids are firstId, firstId + idStep, ...: each loop's ids are its own.
    std::uint64_t firstId = 1;
    std::uint64_t idStep = 1;
    // Sockets per address counted together with other servers (null: this server's own).
    std::shared_ptr<AddressCounts> addressCounts;

    // The transport's bounds for a room core with these limits: frames up to twice the core's
    // message limit reach the core (which answers "messageTooLarge"), larger ones are cut off;
    // the read budget is twice the core's byte rate, so the core's "rateLimited" comes first
    // and only floods of control frames or junk meet the transport's.
    static WebSocketServerOptions ForCore(const ServerLimits& limits) {
        WebSocketServerOptions options;
        options.maxMessageBytes = limits.maxMessageBytes * 2;
        options.maxQueuedBytes = limits.maxSendQueueBytes;
        options.maxConnectionsPerAddress = limits.maxConnectionsPerAddress;
        options.readBytesPerSecond = limits.bytesPerSecond * 2;
        options.readBurstBytes = std::max(limits.byteBurst, limits.maxMessageBytes) * 2;
        return options;
    }
};

}  // namespace Net
