#pragma once

#include <cstdint>
#include <string>

namespace Games::Remi::States {

// The values of the room's "state".
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Take = 2,
    Took = 3,
    Play = 4,    // reserved: no behaviour, announcing it is an error
    Played = 5,  // reserved: no behaviour, announcing it is an error
    End = 6,     // no state of this game announces it
    Vote = 7,    // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 8;

std::string ToString(State state);

}  // namespace Games::Remi::States
