#pragma once

#include <cstddef>
#include <cstdint>

namespace Net {

// How the server remembers which client owns a nickname. A binding is never dropped to make
// room: a full table refuses new nicknames instead, so an idle player's nickname cannot be
// pushed out and taken by a stranger.
struct BindingPolicy {
    std::size_t maxBindings = 100000;
    // A nickname nobody used for this long is forgotten (its owner starts afresh).
    std::int64_t idleExpirySeconds = 30 * 24 * 3600;
    // New nicknames one peer address may bind per hour.
    std::size_t newPerAddressPerHour = 200;
};

}  // namespace Net
