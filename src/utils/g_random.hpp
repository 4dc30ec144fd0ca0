#pragma once

#include <cstdint>

#include "utils/subtractive_random.hpp"

namespace Utils {

// The client's own unseeded generator, for draws the clients need not agree on (proposed
// seeds, bot names, offline seats). One per engine, created on first use from the clock.
class GRandom {
  public:
    static SubtractiveRandom& Instance();
    // A seed that differs between processes started at the same moment: the system's random
    // device mixed with the clock and the process id (the clock alone repeats within a second).
    static int32_t ProcessSeed();
};

}  // namespace Utils
