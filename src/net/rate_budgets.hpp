#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "net/message_rate_limit.hpp"
#include "net/server_limits.hpp"

namespace Net {

// The message budgets of the server, one per sender rather than per connection: a peer's
// address until it says hello, then its nickname. A budget outlives the connections that use it
// until it has refilled, so that reconnecting does not refill it.
class RateBudgets {
  public:
    explicit RateBudgets(const ServerLimits& limits) : _limits(limits) {}

    // The budget of `key` (made full when new), now used by one more connection. The reference
    // stays valid until that connection lets it go.
    MessageRateLimit& Use(const std::string& key, double now);
    // The same for a connection that comes from another loop with its sender's budget: taken
    // as it is when this loop holds none for the sender.
    MessageRateLimit& Use(const std::string& key, const MessageRateLimit& brought);
    void Release(const std::string& key);
    // Forgets the budgets no connection uses that have refilled.
    void Sweep(double now);

    std::size_t Size() const { return _budgets.size(); }

    static std::string AddressKey(const std::string& address) { return "a " + address; }
    static std::string NicknameKey(const std::string& nickname) { return "n " + nickname; }

  private:
    struct Budget {
        MessageRateLimit limit;
        std::size_t users = 0;
    };

    const ServerLimits& _limits;
    std::unordered_map<std::string, Budget> _budgets;
};

}  // namespace Net
