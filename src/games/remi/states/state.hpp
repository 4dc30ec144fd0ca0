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
    Play = 4,    // the player on turn melds, lays off or discards
    Played = 5,  // a meld, lay-off or discard is carried out on every client
    End = 6,     // an empty hand has won
    Vote = 7,    // reserved: no state announces it
};

inline constexpr std::int32_t kStateCount = 8;

std::string ToString(State state);

}  // namespace Games::Remi::States
