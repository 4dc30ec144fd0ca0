#pragma once

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Platform {

class GameObject;

// The state of the one pointer (mouse or touch) as handlers see it. Positions are screen pixels
// with the origin at the lower-left corner and y pointing up; World is the same point in world
// units on the canvas plane.
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // since the previous pointer event
    Vec2 pressPosition;  // where the current press began
    Vec2 scrollDelta;    // wheel notches, y positive away from the user
    Vec3 World() const;

    Ref<GameObject> hit;           // top-most hit under the pointer
    Ref<GameObject> pointerEnter;  // the hovered object
    Ref<GameObject> pointerPress;  // the object that took the press (down/up/click)
    Ref<GameObject> pointerDrag;   // the object that takes drag events of this press
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace Platform
