#pragma once

#include <cstdint>
#include <string>

#include "rules/crazyeights/position.hpp"

namespace Games::CrazyEights::States {

// The values of the room's "state", as the rules name them (Vote is reserved: no state
// announces it).
using ::Rules::CrazyEights::State;

inline constexpr std::int32_t kStateCount = 9;

std::string ToString(State state);

}  // namespace Games::CrazyEights::States
