#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/cluster/cluster_settings.hpp"
#include "net/server_core.hpp"
#include "net/server_limits.hpp"
#include "net/ws/connection_timeouts.hpp"
#include "net/ws/websocket_endpoint.hpp"

namespace Server {

// The daemon's command line.
struct ServerSettings {
    Net::WebSocketEndpoint listen{"127.0.0.1", 7350};
    Net::ServerLimits limits;
    Net::ConnectionTimeouts timeouts;
    // Where what must survive a restart lives: the room journal and the nickname table (empty:
    // nothing is kept).
    std::string stateDir;
    std::string recordDir;  // finished games of the rooms the server runs; empty: none
    // Seconds a room without members is kept for them to come back: after its last member's
    // connection dropped, and after a restart from the journal.
    double roomGrace = Net::ServerCore::DefaultRoomGrace;
    // Event loops, one thread each (0: one per core).
    int threads = 0;
    // The operator's HTTP port (/metrics, /livez, /readyz); none by default.
    std::optional<Net::WebSocketEndpoint> admin;
    // On SIGTERM: seconds the running games may go on before the process ends.
    int drainSeconds = 30;
    // One node of several sharing this Redis (redis://HOST:PORT); none by default.
    std::optional<Net::Cluster::ClusterSettings> cluster;
    // HOST[:PORT] players of other nodes are sent to (the port: the one listened on).
    std::string publicAddress;
    bool help = false;
    bool version = false;

    // Nothing and a message in error when the arguments are not understood.
    static std::optional<ServerSettings> Parse(const std::vector<std::string>& args,
                                               std::string& error);
    static std::string Usage();
};

}  // namespace Server
