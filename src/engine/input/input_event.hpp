#pragma once

#include <string>

#include "engine/input/key.hpp"
#include "engine/math.hpp"

namespace Platform {

// One injected input event, waiting for its frame.
struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Wheel, KeyDown, KeyUp, Text };
    Kind kind;
    Vec2 point;  // screen position, or the wheel delta
    Key key = Key::Escape;
    std::string text;
};

}  // namespace Platform
