#pragma once

#include <optional>
#include <string>
#include <vector>

#include <optional>

#include "net/messages/authority_request.hpp"
#include "net/property_set.hpp"

namespace Net {

// How a room is created.
struct RoomOptions {
    int maxPlayers = 4;
    bool visible = true;  // listed in the lobby and found by random joins
    bool open = true;     // takes new members
    PropertySet properties;
    std::vector<std::string> lobbyProperties;  // keys readable from the room list
    // A room with a join code is found only by its name and code, and never listed. Either one
    // chosen here, or one the server makes (the room's joinCode then tells it).
    std::string joinCode;
    bool makeJoinCode = false;
    // A game the server itself runs in the room (dealing, checking every move, the bots); none
    // for a room whose members run the game.
    std::optional<Messages::AuthorityRequest> authority;
};

}  // namespace Net
