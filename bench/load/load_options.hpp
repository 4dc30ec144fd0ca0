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
    // Rooms the server runs too: measured after the plain rooms, in the same run.
    bool authoritative = false;
    std::optional<Net::WebSocketEndpoint> server;  // none: start a cardroom-server of our own
    bool help = false;

    static std::optional<LoadOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};

}  // namespace Load
