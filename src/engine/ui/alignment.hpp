#pragma once

#include "engine/math.hpp"

namespace Platform {

// Where content sits inside a rectangle.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The alignment as fractions: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vec2 AlignmentFractions(Alignment a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace Platform
