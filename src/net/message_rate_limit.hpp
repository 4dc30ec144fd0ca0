#pragma once

#include <cstddef>

#include "net/server_limits.hpp"
#include "net/token_bucket.hpp"

namespace Net {

// One connection's budget of incoming messages: a bucket of messages and one of bytes. A
// message over either is refused; a connection refused too often within a window is closed.
class MessageRateLimit {
  public:
    enum class Verdict { Accept, Refuse, Close };

    static constexpr double kWindowSeconds = 10;

    MessageRateLimit(const ServerLimits& limits, double now);

    Verdict Admit(std::size_t bytes, double now);
    // Takes a message's cost even when that leaves a debt (one read under another budget).
    void Charge(std::size_t bytes, double now);
    // Whether forgetting this budget now would give its owner nothing back: both buckets full,
    // no refusal still counting.
    bool Rested(double now);

  private:
    TokenBucket _messages;
    TokenBucket _bytes;
    std::size_t _maxRefusals;
    std::size_t _refusals = 0;
    double _windowStart;
};

}  // namespace Net
