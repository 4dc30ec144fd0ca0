#pragma once

#include <string>
#include <vector>

#include "net/property_set.hpp"

namespace Net {

// How a room is created.
struct RoomOptions {
    int maxPlayers = 4;
    bool visible = true;  // listed in the lobby and found by random joins
    bool open = true;     // takes new members
    PropertySet properties;
    std::vector<std::string> lobbyProperties;  // keys readable from the room list
};

}  // namespace Net
