#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Load {

enum class Phase { Setup, Warmup, Measuring, Stopped };

// What one worker thread counted during the measured window.
struct LoadStats {
    std::uint64_t writes = 0;         // steps applied (counted once per room)
    std::uint64_t notifications = 0;  // props messages received by all clients
    std::uint64_t moves = 0;          // moves sent to rooms the server runs
    std::uint64_t errors = 0;
    std::vector<std::uint32_t> latencyMicros;
};

}  // namespace Load
