#pragma once

#include <string>

#include "engine/input/key.hpp"
#include "engine/math.hpp"

namespace Platform {

// Keyboard and pointer of the current engine. The window and the tests inject the same events;
// each injected event is dispatched at the start of the next frame (or of a later one, for the
// multi-frame helpers). Screen points are pixels, origin lower-left, y up.
class Input {
  public:
    // True during the frame in which the key went down (not for key repeats).
    static bool GetKeyDown(Key key);
    // True during the frame in which the key went up.
    static bool GetKeyUp(Key key);
    // True while the key is held.
    static bool GetKey(Key key);
    // The pointer's last known screen position.
    static Vec2 PointerPosition();

    static void InjectPointerDown(float x, float y);
    static void InjectPointerUp(float x, float y);
    static void InjectPointerMove(float x, float y);
    static void InjectWheel(float dx, float dy);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectText(const std::string& utf8);

    // Down and up at one point, both dispatched in the next frame.
    static void InjectClick(float x, float y);
    // Down at `from` in the next frame, then `moves` evenly spaced moves ending at `to`, one per
    // frame, then up at `to` in the frame after the last move. Takes moves + 2 frames.
    static void InjectDrag(Vec2 from, Vec2 to, int moves = 5);

    // A screen point as a world point. The camera looks at the canvas plane (z = 0) from 100
    // units in front of it, so depth 100 lands on the plane.
    static Vec3 ScreenToWorld(float x, float y, float depth);
    static constexpr float CameraDistance = 100;
};

}  // namespace Platform
