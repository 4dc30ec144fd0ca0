#pragma once

#include <cstdint>
#include <string>

namespace Games::Tablanet::States {

// The values of the room's "state".
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Deal = 2,
    Play = 3,
    Given = 4,
    Taken = 5,
    End = 6,
    Vote = 7,  // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 8;

std::string ToString(State state);

}  // namespace Games::Tablanet::States
