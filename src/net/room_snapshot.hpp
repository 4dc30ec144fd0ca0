#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Net {

// A room with a join code lives under its name and code together, so that neither a join nor
// a create without the code can tell it exists. Names and codes hold no NUL byte.
inline std::string RoomKey(const std::string& name, const std::string& code) {
    return code.empty() ? name : name + '\0' + code;
}

// What the server keeps of a room across a restart: its settings, its properties (the seats
// and the whole game live there) and who was master. Members are not kept: they come back
// with their tokens and are given new actor numbers.
struct RoomSnapshot {
    std::string name;
    std::string code;  // the join code, if the room has one
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    std::vector<std::string> lobbyKeys;
    // Each value as its encoded JSON text, in key order.
    std::vector<std::pair<std::string, std::string>> properties;
    std::string masterNickname;
    int nextActor = 1;

    // The room's identity on the server: its name, and its code when it has one.
    std::string Key() const { return RoomKey(name, code); }

    nlohmann::json ToJson() const;
    // Nothing for a record that is not a room snapshot.
    static std::optional<RoomSnapshot> FromJson(const nlohmann::json& json);

    friend bool operator==(const RoomSnapshot&, const RoomSnapshot&) = default;
};

// Where the server core hands its rooms' changes, once per batch (ServerCore::Flush).
class RoomStore {
  public:
    virtual ~RoomStore() = default;
    virtual void Saved(const RoomSnapshot& room) = 0;
    virtual void Removed(const std::string& name) = 0;
    // The end of one batch of changes.
    virtual void Commit() {}
};

}  // namespace Net
