#pragma once

#include <cstdint>
#include <string>

#include "rules/sevens/position.hpp"

namespace Games::Sevens::States {

// The values of the room's "state", as the rules core names them (Vote is reserved: no state
// announces it).
using State = ::Rules::Sevens::State;

inline constexpr std::int32_t kStateCount = 10;

std::string ToString(State state);

}  // namespace Games::Sevens::States
