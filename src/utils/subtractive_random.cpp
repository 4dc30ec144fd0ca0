/*
 * Fills a 55-entry table from the seed and draws numbers by subtracting one entry from another and
 * storing the result back. The Next overloads scale one Sample, so the number and order of draws
 * is part of what equal seeds reproduce. Entry 0 stays unused, as the indices run from 1 to 55.
 */
#include "utils/subtractive_random.hpp"

#include <chrono>
#include <stdexcept>

namespace Utils {

namespace {

constexpr int32_t kBig = 2147483647;
constexpr int32_t kSeed = 161803398;
// The double nearest to 1 / 2147483647; multiplying by it is not the same as dividing.
constexpr double kScale = 4.656612875245797e-10;

// Wrapping 32-bit arithmetic without signed overflow.
int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Neg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    const int32_t magnitude = seed < 0 ? Neg(seed) : seed;  // the smallest value stays itself
    int32_t mj = Sub(kSeed, magnitude);
    _ma[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 reaches each of the slots 1 to 54 once: 21,
        // 42, 8 and so on.
        const int ii = (21 * i) % 55;
        _ma[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0)
            mk = Add(mk, kBig);
        mj = _ma[ii];
    }
    for (int k = 0; k < 4; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The partner lies 31 slots ahead, wrapping within 1 to 55: entry 1 uses 32 and entry
            // 25 uses 1.
            _ma[i] = Sub(_ma[i], _ma[1 + (i + 30) % 55]);
            if (_ma[i] < 0)
                _ma[i] = Add(_ma[i], kBig);
        }
    }
    // The first draw advances these to 1 and 32.
    _inext = 0;
    _inextp = 31;
}

SubtractiveRandom::SubtractiveRandom() : SubtractiveRandom(ClockSeed()) {}

int32_t SubtractiveRandom::ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<uint64_t>(ticks);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

double SubtractiveRandom::Sample() {
    if (++_inext >= 56)
        _inext = 1;
    if (++_inextp >= 56)
        _inextp = 1;
    int32_t r = Sub(_ma[_inext], _ma[_inextp]);
    if (r < 0)
        r = Add(r, kBig);
    _ma[_inext] = r;
    return static_cast<double>(r) * kScale;
}

int32_t SubtractiveRandom::Next() {
    return static_cast<int32_t>(Sample() * 2147483647.0);
}

int32_t SubtractiveRandom::Next(int32_t maxValue) {
    if (maxValue < 0)
        throw std::invalid_argument("Next: maxValue must not be negative");
    return static_cast<int32_t>(Sample() * static_cast<double>(maxValue));
}

int32_t SubtractiveRandom::Next(int32_t minValue, int32_t maxValue) {
    if (maxValue < minValue)
        throw std::invalid_argument("Next: maxValue is less than minValue");
    // Unsigned subtraction holds the full span: from -2147483648 to 2147483647 it gives
    // 4294967295, which int32_t could not.
    const uint32_t range = static_cast<uint32_t>(maxValue) - static_cast<uint32_t>(minValue);
    // Returning before Sample leaves the sequence where it was; a draw here would shift later
    // results.
    if (range <= 1)
        return minValue;
    const auto offset = static_cast<int64_t>(Sample() * static_cast<double>(range));
    return static_cast<int32_t>(static_cast<int64_t>(minValue) + offset);
}

}  // namespace Utils
