#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/messages/decoded.hpp"
#include "net/server_limits.hpp"

// Remote calls: the request, and the call as its receivers get it.
namespace Net::Messages {

struct CallRequest {
    static constexpr const char* kType = "call";

    std::string method;
    nlohmann::json args = nlohmann::json::array();  // checked values
    std::optional<int> target;                      // one member only

    nlohmann::json ToJson() const;
    // A target that is no actor number is refused as no such member.
    static Decoded<CallRequest> FromJson(const nlohmann::json& message, const ServerLimits& limits);
};

struct CallNotice {
    static constexpr const char* kType = "call";

    int sender = 0;  // set by the server
    std::string method;
    nlohmann::json args = nlohmann::json::array();

    nlohmann::json ToJson() const;
    static std::optional<CallNotice> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
