#pragma once

#include <string>

namespace Net {

// A member of a room: its actor number (unique within the room) and nickname.
struct Member {
    int actor = 0;
    std::string nickname;

    friend bool operator==(const Member&, const Member&) = default;
};

}  // namespace Net
