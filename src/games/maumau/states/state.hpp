#pragma once

#include <cstdint>
#include <string>

#include "rules/maumau/position.hpp"

namespace Games::Maumau::States {

// The values of the room's "state", as the rules name them (Vote is reserved: no state
// announces it).
using ::Rules::Maumau::State;

inline constexpr std::int32_t kStateCount = 10;

std::string ToString(State state);

}  // namespace Games::Maumau::States
