#pragma once

#include <cstdint>
#include <string>

namespace Games::Maumau::States {

// The values of the room's "state".
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedJack = 4,
    Passed = 5,
    Surrended = 6,
    Taken = 7,
    End = 8,
    Vote = 9,  // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 10;

std::string ToString(State state);

}  // namespace Games::Maumau::States
