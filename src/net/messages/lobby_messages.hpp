#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/messages/decoded.hpp"
#include "net/room_info.hpp"
#include "net/server_limits.hpp"

// Saying hello, the lobby's room list and the server's shutdown notice.
namespace Net::Messages {

struct Hello {
    static constexpr const char* kType = "hello";

    std::string nick;
    std::string app;
    std::string token;  // empty on the nickname's first hello

    nlohmann::json ToJson() const;
    // A nickname of 1 .. maxKeyLength bytes; a token of another kind counts as none.
    static Decoded<Hello> FromJson(const nlohmann::json& message, const ServerLimits& limits);
};

struct Welcome {
    static constexpr const char* kType = "welcome";

    std::string nick;
    std::optional<std::string> token;  // only when the hello bound the nickname

    nlohmann::json ToJson() const;
    static std::optional<Welcome> FromJson(const nlohmann::json& message);
};

struct ListRooms {
    static constexpr const char* kType = "listRooms";

    std::size_t from = 0;

    nlohmann::json ToJson() const;
    static Decoded<ListRooms> FromJson(const nlohmann::json& message);
};

// The visible rooms, oldest first. The server writes it from each room's cached entry
// (RoomListEntry); the more of rooms left out is absent when none are.
struct RoomList {
    static constexpr const char* kType = "roomList";

    std::vector<RoomInfo> rooms;
    std::size_t from = 0;
    std::size_t more = 0;

    static std::optional<RoomList> FromJson(const nlohmann::json& message);

    // The text up to the first entry, then each entry (comma-separated), then the tail.
    static void AppendHead(std::string& out, std::size_t from);
    static void AppendTail(std::string& out, std::size_t more);
    // Bytes the longest tail takes.
    static constexpr std::size_t kLongestTail = sizeof R"(],"more":4294967295})";
};

// One room of the list; `props` holds the listed keys' encoded texts.
struct RoomListEntry {
    struct Property {
        std::string_view key;
        std::string_view text;
    };

    static void Append(std::string& out, std::string_view name, std::size_t players, int maxPlayers,
                       bool open, const std::vector<Property>& props);
};

struct Draining {
    static constexpr const char* kType = "draining";

    int seconds = 0;

    nlohmann::json ToJson() const;
    static std::optional<Draining> FromJson(const nlohmann::json& message);
};

}  // namespace Net::Messages
