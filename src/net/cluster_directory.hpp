#pragma once

#include <functional>
#include <string>

#include "net/error_code.hpp"

namespace Net {

// What a core asks of the other nodes of its cluster (net/cluster implements it over Redis).
// Every answer comes on the directory's own thread: the core posts it back to its loop.
class ClusterDirectory {
  public:
    // A create's name claimed across the cluster, or why not.
    struct Claim {
        enum class Outcome { Claimed, Taken, Retry, Unavailable };
        Outcome outcome = Outcome::Unavailable;
        // Retry: the room key the earlier create of the same request made.
        std::string earlierKey;
    };
    // A seat reserved in a room of another node, or why not.
    struct Seat {
        ErrorCode code = ErrorCode::None;
        std::string message;
        std::string address;  // the owner's public HOST:PORT
        std::string ticket;   // one-time, for the join there
    };

    virtual ~ClusterDirectory() = default;

    // Claims a room key (RoomKey) for this node. `request`: the creator's nickname and its
    // request id joined by a NUL, or empty; a second create of the same request learns the
    // first one's room instead of making another.
    virtual void ClaimName(const std::string& key, const std::string& request,
                           std::function<void(Claim)> done) = 0;
    // The room of a claimed key is gone (or was never made).
    virtual void ReleaseName(const std::string& key) = 0;
    // Reserves a seat for `nickname` in the room of that key on the node that holds it
    // (`node`: that node's id when known, else looked up by the key).
    virtual void ReserveSeat(const std::string& key, const std::string& node,
                             const std::string& nickname, std::function<void(Seat)> done) = 0;
};

}  // namespace Net
