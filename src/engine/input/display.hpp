#pragma once

#include "engine/math.hpp"

namespace Platform {

class Engine;

// The size of the current engine's screen (the window's drawable area) in pixels. The window
// sets it; headless runs keep the reference size 1280 x 720.
class Display {
  public:
    static Vec2 Size();
    static void SetSize(float width, float height);

    // Per-engine storage behind the accessors above.
    struct State {
        Vec2 size{1280, 720};
    };
};

}  // namespace Platform
