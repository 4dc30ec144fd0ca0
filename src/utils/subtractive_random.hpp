#pragma once

#include <array>
#include <cstdint>

namespace Utils {

// The seeded generator every client of a room shares: a subtractive generator whose draws are
// fixed bit for bit, so that the same published seed deals the same cards everywhere.
// All state arithmetic wraps around like 32-bit two's complement.
class SubtractiveRandom {
  public:
    explicit SubtractiveRandom(int32_t seed);
    // Seeded from the clock: not reproducible.
    SubtractiveRandom();

    // The next value in [0, 1).
    double Sample();
    // In [0, 2147483647).
    int32_t Next();
    // In [0, maxValue); a negative bound is an argument error. Next(0) returns 0 and still draws.
    int32_t Next(int32_t maxValue);
    // In [minValue, maxValue); maxValue < minValue is an argument error. A range of 0 or 1
    // returns minValue without drawing.
    int32_t Next(int32_t minValue, int32_t maxValue);
    double NextDouble() { return Sample(); }

    static int32_t ClockSeed();

  private:
    std::array<int32_t, 56> _ma{};
    int32_t _inext = 0;
    int32_t _inextp = 0;
};

}  // namespace Utils
