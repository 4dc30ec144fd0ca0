#pragma once

#include <cstdint>

namespace Core {

// In the team games the team of a seat is seat mod 2.
enum class Team : int32_t { First = 0, Second = 1 };

}  // namespace Core
