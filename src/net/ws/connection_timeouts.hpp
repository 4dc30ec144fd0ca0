#pragma once

#include <chrono>

namespace Net {

// How long the server waits on a peer before it gives up on it.
struct ConnectionTimeouts {
    // From accepting the socket to a complete HTTP upgrade request.
    std::chrono::milliseconds upgrade{5000};
    // A connection that sent nothing for this long is pinged...
    std::chrono::milliseconds idlePing{30000};
    // ...and dropped when nothing (its pong or any other frame) comes back within this.
    std::chrono::milliseconds pongTimeout{15000};
};

}  // namespace Net
