/*
 * Refills lazily: each query first credits the time since the last refill, so no timer is needed.
 */
#include "net/token_bucket.hpp"

#include <algorithm>

namespace Net {

TokenBucket::TokenBucket(double ratePerSecond, double capacity, double now)
    : _rate(ratePerSecond), _capacity(capacity), _tokens(capacity), _last(now) {}

void TokenBucket::Refill(double now) {
    // A time at or before the last refill credits nothing.
    if (now > _last) {
        _tokens = std::min(_capacity, _tokens + (now - _last) * _rate);
        _last = now;
    }
}

bool TokenBucket::Has(double cost, double now) {
    Refill(now);
    return cost <= _tokens;
}

bool TokenBucket::Take(double cost, double now) {
    if (!Has(cost, now)) {
        return false;
    }
    _tokens -= cost;
    return true;
}

void TokenBucket::Spend(double cost, double now) {
    Refill(now);
    _tokens -= cost;
}

double TokenBucket::SecondsUntil(double cost, double now) {
    Refill(now);
    // The wait covers a debt too: at -2 tokens and a rate of 4, a cost of 2 takes 1 second.
    return cost <= _tokens ? 0 : (cost - _tokens) / _rate;
}

bool TokenBucket::Full(double now) {
    Refill(now);
    return _tokens >= _capacity;
}

}  // namespace Net
