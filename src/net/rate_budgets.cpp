/*
 * Counts the users of each sender's budget, so that Sweep erases an entry only once its count is
 * zero and its limit has rested.
 */
#include "net/rate_budgets.hpp"

namespace Net {

MessageRateLimit& RateBudgets::Use(const std::string& key, double now) {
    return Use(key, MessageRateLimit(_limits, now));
}

MessageRateLimit& RateBudgets::Use(const std::string& key, const MessageRateLimit& brought) {
    auto found = _budgets.find(key);
    // A known key keeps its own budget and `brought` is ignored.
    if (found == _budgets.end()) {
        found = _budgets.emplace(key, Budget{brought, 0}).first;
    }
    ++found->second.users;
    return found->second.limit;
}

void RateBudgets::Release(const std::string& key) {
    // An unknown key or a zero count is ignored; the unsigned count would otherwise wrap.
    if (auto found = _budgets.find(key); found != _budgets.end() && found->second.users > 0) {
        --found->second.users;
    }
}

void RateBudgets::Sweep(double now) {
    for (auto it = _budgets.begin(); it != _budgets.end();) {
        if (it->second.users == 0 && it->second.limit.Rested(now)) {
            it = _budgets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Net
