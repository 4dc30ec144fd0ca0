#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/messages/authority_request.hpp"
#include "net/messages/decoded.hpp"
#include "net/server_limits.hpp"

// Entering and leaving a room.
namespace Net::Messages {

struct Create {
    static constexpr const char* kType = "create";

    std::optional<std::string> room;  // none: the server makes a name
    std::string code;                 // a join code chosen by the creator
    bool makeCode = false;            // a join code the server makes
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    nlohmann::json props = nlohmann::json::object();  // a checked property set
    std::vector<std::string> lobbyProps;              // without repeats
    std::optional<AuthorityRequest> authority;

    nlohmann::json ToJson() const;
    // Checks the fields in the order their refusals are ranked.
    static Decoded<Create> FromJson(const nlohmann::json& message, const ServerLimits& limits);
};

struct Join {
    static constexpr const char* kType = "join";

    std::string room;
    std::string code;
    // The seat another node of a cluster kept for this nickname ("redirect").
    std::string ticket = {};

    nlohmann::json ToJson() const;
    static Decoded<Join> FromJson(const nlohmann::json& message, const ServerLimits& limits);
};

struct JoinRandom {
    static constexpr const char* kType = "joinRandom";

    nlohmann::json expected = nlohmann::json::object();  // a checked property set
    std::int64_t maxPlayers = 0;                         // 0: any

    nlohmann::json ToJson() const;
    static Decoded<JoinRandom> FromJson(const nlohmann::json& message, const ServerLimits& limits);
};

struct Leave {
    static constexpr const char* kType = "leave";

    nlohmann::json ToJson() const;
};

struct Left {
    static constexpr const char* kType = "left";

    nlohmann::json ToJson() const;
};

// The room as a member finds it on entering.
struct Joined {
    static constexpr const char* kType = "joined";

    bool created = false;
    int actor = 0;
    std::string name;
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    int master = 0;
    struct Member {
        int actor = 0;
        std::string nick;
        friend bool operator==(const Member&, const Member&) = default;
    };
    std::vector<Member> members;  // in joining order, the new member last
    nlohmann::json props = nlohmann::json::object();
    std::string code;  // empty when the room has none
    // The game the server runs in the room, if it runs one.
    std::optional<AuthorityRequest> authority;

    nlohmann::json ToJson() const;
    static std::optional<Joined> FromJson(const nlohmann::json& message);
};

// A join code of 1 .. maxKeyLength bytes without NUL, or why not (the code and the text).
std::optional<std::pair<ErrorCode, std::string>> JoinCodeRefusal(const nlohmann::json& field,
                                                                 const ServerLimits& limits);

}  // namespace Net::Messages
