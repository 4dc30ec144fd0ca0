#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/connection_sink.hpp"
#include "net/message_rate_limit.hpp"

namespace Net {

// A lobby connection moving from one core to the core that holds the room it asked for, with
// the request that moved it. The receiving core takes it over as it was (nickname, budget,
// frames not yet sent) and answers the request itself.
struct HandedConnection {
    ConnectionId id = 0;
    std::string address;
    bool welcomed = false;
    std::string nickname;
    std::string rateKey;  // its sender's budget (RateBudgets) and its state
    std::optional<MessageRateLimit> rate;
    std::vector<Frame> pending;
    std::string request;  // the JSON text of the join or joinRandom
    // A random join looks at the rooms created after this one (in the server's order).
    std::uint64_t after = 0;
    // Messages the loop that hands it over got for it; those sent there since come back.
    std::uint64_t delivered = 0;
};

}  // namespace Net
