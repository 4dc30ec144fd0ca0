#pragma once

#include <cstdint>

namespace Cards {

// Values travel through the room as these integers.
enum class CardSuit : int32_t {
    Club = 0,
    Diamond = 1,
    Heart = 2,
    Spade = 3,
};

inline constexpr int32_t kSuitCount = 4;

}  // namespace Cards
