#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "net/error_code.hpp"

namespace Net {

// A number one thread writes and any thread may read (the admin port's): a plain store, no
// locked instruction on the hot path.
class StatCounter {
  public:
    void Add(std::uint64_t n = 1) {
        _value.store(_value.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    }
    void Set(std::uint64_t n) { _value.store(n, std::memory_order_relaxed); }
    std::uint64_t Get() const { return _value.load(std::memory_order_relaxed); }

  private:
    std::atomic<std::uint64_t> _value{0};
};

// What one core did and holds, for the operator's metrics.
struct CoreStats {
    static constexpr std::size_t kCodes = 64;  // room for every ErrorCode

    // Held now; set at the end of every batch.
    StatCounter rooms;
    StatCounter connections;
    StatCounter members;
    // Since the start.
    StatCounter messagesIn;
    StatCounter bytesIn;
    StatCounter messagesOut;  // frames queued, one per receiver
    StatCounter bytesOut;
    StatCounter writesApplied;
    StatCounter writesLost;      // compare-and-sets whose expected values no longer held
    StatCounter sendQueueDrops;  // connections closed because their output overflowed
    std::array<StatCounter, kCodes> refused;  // by ErrorCode

    void Refused(ErrorCode code) {
        const auto index = static_cast<std::size_t>(code);
        if (index < kCodes) {
            refused[index].Add();
        }
    }
};

}  // namespace Net
