#pragma once

#include <string>

#include "net/property_set.hpp"

namespace Net {

// A room as the lobby's room list shows it, without joining.
struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    PropertySet properties;  // only the keys listed at the room's creation
};

}  // namespace Net
