#pragma once

#include <cstdint>

namespace Cards {

// Values travel through the room as these integers; the ace is the highest.
enum class CardRank : int32_t {
    Two = 0,
    Three = 1,
    Four = 2,
    Five = 3,
    Six = 4,
    Seven = 5,
    Eight = 6,
    Nine = 7,
    Ten = 8,
    Jack = 9,
    Queen = 10,
    King = 11,
    Ace = 12,
};

inline constexpr int32_t kRankCount = 13;

}  // namespace Cards
