#pragma once

#include <cstdint>
#include <string>

namespace Games::Sevens::States {

// The values of the room's "state".
enum class State : std::int32_t {
    GameStart = 0,
    Shuffle = 1,
    RoundStart = 2,
    Play = 3,
    Played = 4,
    PlayOrSurrend = 5,
    Surrended = 6,
    RoundEnd = 7,
    GameEnd = 8,
    Vote = 9,  // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 10;

std::string ToString(State state);

}  // namespace Games::Sevens::States
