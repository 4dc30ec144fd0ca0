#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/ws/websocket_endpoint.hpp"

namespace Load {

struct LoadOptions {
    int rooms = 100;
    double seconds = 10;
    double rate = 2;  // applied writes per second per room; 0 runs closed loop
    int threads = 0;  // 0: chosen from the machine
    int hostile = 0;  // bad clients of each kind running beside the rooms
    int idle = 0;     // lobby clients that only listen, for the memory figures
    // Rooms the server runs too: measured after the plain rooms, in the same run.
    bool authoritative = false;
    // The bare relay measured after the server, in the same run.
    bool compareRelay = false;
    // Nodes of a cluster started here on a Redis of its own (0: no cluster).
    int cluster = 0;
    // Each started server (and the relay) measured this many times in turn.
    int rounds = 1;
    // The started server's event loops, one run per count (empty: its default, one per core).
    std::vector<int> serverThreads;
    // Servers the rooms are spread over; none: start a cardroom-server of our own.
    std::vector<Net::WebSocketEndpoint> servers;
    bool help = false;

    static std::optional<LoadOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};

}  // namespace Load
