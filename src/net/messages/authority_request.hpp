#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Net::Messages {

// The "authority" object of a create: the game the server runs in the room ("sdm", "tbl",
// "mau", "cre", "rem") and its pace (0 normal, 1 fast).
struct AuthorityRequest {
    std::string game;
    int speed = 0;

    nlohmann::json ToJson() const;
    // Nothing when it is no object, the game is no string or the speed not 0 or 1. Whether the
    // game is one the server runs is for the caller.
    static std::optional<AuthorityRequest> FromJson(const nlohmann::json& field);
};

}  // namespace Net::Messages
