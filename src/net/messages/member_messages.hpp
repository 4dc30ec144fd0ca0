#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/messages/decoded.hpp"

// Who is in a room, who is its master and whether it is listed and open.
namespace Net::Messages {

struct MemberJoined {
    static constexpr const char* kType = "memberJoined";

    int actor = 0;
    std::string nick;

    nlohmann::json ToJson() const;
    static std::optional<MemberJoined> FromJson(const nlohmann::json& message);
};

struct MemberLeft {
    static constexpr const char* kType = "memberLeft";

    int actor = 0;

    nlohmann::json ToJson() const;
    static std::optional<MemberLeft> FromJson(const nlohmann::json& message);
};

// The master changed; also the name of the request that hands the role over.
struct Master {
    static constexpr const char* kType = "master";

    int actor = 0;

    nlohmann::json ToJson() const;
    static std::optional<Master> FromJson(const nlohmann::json& message);
};

struct SetMaster {
    static constexpr const char* kType = "setMaster";

    int actor = 0;

    nlohmann::json ToJson() const;
    // An actor number of 1 or more; whether it is a member is for the room.
    static Decoded<SetMaster> FromJson(const nlohmann::json& message);
};

struct SetRoom {
    static constexpr const char* kType = "setRoom";

    std::optional<bool> visible;
    std::optional<bool> open;

    nlohmann::json ToJson() const;
    static Decoded<SetRoom> FromJson(const nlohmann::json& message);
};

struct RoomChanged {
    static constexpr const char* kType = "roomChanged";

    bool visible = true;
    bool open = true;

    nlohmann::json ToJson() const;
    static std::optional<RoomChanged> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
