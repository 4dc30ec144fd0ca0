#pragma once

#include <cstdint>
#include <string>

#include "rules/tablanet/position.hpp"

namespace Games::Tablanet::States {

// The values of the room's "state", as the rules core names them (Vote is reserved: no state
// announces it).
using State = ::Rules::Tablanet::State;

inline constexpr std::int32_t kStateCount = 8;

std::string ToString(State state);

}  // namespace Games::Tablanet::States
