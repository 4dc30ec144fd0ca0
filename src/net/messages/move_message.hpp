#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Net::Messages {

// A member's decision in a server-run room: the step it answers, the kind of move (the games'
// own words: "drop", "dropEight", "take", "capture", ...) and what the kind needs.
struct MoveMessage {
    static constexpr const char* kType = "move";

    int step = 0;
    std::string kind;
    std::optional<std::string> card;
    std::optional<int> suit;
    std::vector<std::string> cards;
    std::optional<int> meld;
    std::optional<std::string> from;

    nlohmann::json ToJson() const;
    // Nothing when a field is missing or of the wrong kind.
    static std::optional<MoveMessage> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
