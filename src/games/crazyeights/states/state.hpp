#pragma once

#include <cstdint>
#include <string>

namespace Games::CrazyEights::States {

// The values of the room's "state".
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedEight = 4,
    Passed = 5,
    Taken = 6,
    End = 7,
    Vote = 8,  // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 9;

std::string ToString(State state);

}  // namespace Games::CrazyEights::States
