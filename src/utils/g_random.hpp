#pragma once

#include "utils/subtractive_random.hpp"

namespace Utils {

// The client's own unseeded generator, for draws the clients need not agree on (proposed
// seeds, bot names, offline seats). One per engine, created on first use from the clock.
class GRandom {
  public:
    static SubtractiveRandom& Instance();
};

}  // namespace Utils
