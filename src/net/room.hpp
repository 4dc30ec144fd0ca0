#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/member.hpp"
#include "net/messages/authority_request.hpp"
#include "net/property_set.hpp"

namespace Net {

// The client's view of the room it is in.
struct Room {
    std::string name;
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    std::vector<Member> members;  // in joining order
    int masterActor = 0;
    PropertySet properties;
    std::string joinCode;  // empty when the room has none
    // The game the server runs in this room; none when the members run it.
    std::optional<Messages::AuthorityRequest> authority;

    const Member* FindMember(int actor) const {
        for (const Member& member : members) {
            if (member.actor == actor) {
                return &member;
            }
        }
        return nullptr;
    }
    const Member* Master() const { return FindMember(masterActor); }
};

}  // namespace Net
