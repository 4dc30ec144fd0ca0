#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/error_code.hpp"

namespace Net::Messages {

// The answer to a move the server did not take, to its sender only: why, and the step the
// room is at, so that the client can put the card back and wait for its turn.
struct MoveRefusedMessage {
    static constexpr const char* kType = "moveRefused";

    ErrorCode code = ErrorCode::BadMove;
    int step = 0;
    std::string message;

    nlohmann::json ToJson() const;
    static std::optional<MoveRefusedMessage> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
