#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/error_code.hpp"

// The server's refusals.
namespace Net::Messages {

// A request that could not be served; `ref` names it (empty when the message could not be
// read far enough to know its type).
struct Error {
    static constexpr const char* kType = "error";

    ErrorCode code = ErrorCode::None;
    std::string message;
    std::string ref;

    nlohmann::json ToJson() const { return ToJson(code, message, ref); }
    // The same without copying the texts first (refusals are frequent under load).
    static nlohmann::json ToJson(ErrorCode code, std::string_view message, std::string_view ref);
    static std::optional<Error> FromJson(const nlohmann::json& message);
};

// A create, join or random join that did not enter a room: `type` is one of the three kinds.
struct Failed {
    static constexpr const char* kCreateFailed = "createFailed";
    static constexpr const char* kJoinFailed = "joinFailed";
    static constexpr const char* kJoinRandomFailed = "joinRandomFailed";

    std::string type;
    ErrorCode code = ErrorCode::None;
    std::string message;

    nlohmann::json ToJson() const;
    static bool IsFailure(const std::string& type);
    static std::optional<Failed> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
