/*
 * Decides for each incoming message whether it is accepted, by asking two token buckets and
 * counting refusals within a window. Admit and Charge draw on the same buckets, so a debt left by
 * Charge makes Admit refuse later messages. The class reads no clock: the caller passes the time
 * in.
 */
#include "net/message_rate_limit.hpp"

#include <algorithm>

namespace Net {

MessageRateLimit::MessageRateLimit(const ServerLimits& limits, double now)
    : _messages(static_cast<double>(limits.messagesPerSecond),
                static_cast<double>(limits.messageBurst), now),
      // The burst always lets one message of the largest size through.
      _bytes(static_cast<double>(limits.bytesPerSecond),
             static_cast<double>(std::max(limits.byteBurst, limits.maxMessageBytes)), now),
      _maxRefusals(limits.maxRateLimited),
      _windowStart(now) {}

MessageRateLimit::Verdict MessageRateLimit::Admit(std::size_t bytes, double now) {
    const auto size = static_cast<double>(bytes);
    // A refused message costs nothing of either budget.
    if (_messages.Has(1, now) && _bytes.Has(size, now)) {
        _messages.Take(1, now);
        _bytes.Take(size, now);
        return Verdict::Accept;
    }
    // The window restarts only at a refusal, once 10 seconds have passed since its start.
    if (now - _windowStart >= kWindowSeconds) {
        _windowStart = now;
        _refusals = 0;
    }
    // With a limit of 3, the fourth refusal in a window gives Close.
    return ++_refusals > _maxRefusals ? Verdict::Close : Verdict::Refuse;
}

void MessageRateLimit::Charge(std::size_t bytes, double now) {
    _messages.Spend(1, now);
    _bytes.Spend(static_cast<double>(bytes), now);
}

bool MessageRateLimit::Rested(double now) {
    // Time alone does not reset the count, so an expired window is tested here.
    return _messages.Full(now) && _bytes.Full(now) &&
           (_refusals == 0 || now - _windowStart >= kWindowSeconds);
}

}  // namespace Net
