/*
 * Static front end to the current engine's EventSystem. The getters read its key and pointer
 * state, and the Inject functions queue events that change that state only once their frame's
 * batch is processed. Events for the same frame keep their call order, which InjectClick needs to
 * put the down before the up.
 */
#include "engine/input/input.hpp"

#include "engine/input/event_system.hpp"

namespace Platform {

namespace {

void Post(InputEvent::Kind kind, Vec2 point, int framesAhead = 0) {
    // The key is only a filler, as dispatch does not read it for pointer and wheel events.
    EventSystem::Current().Enqueue(InputEvent{kind, point, Key::Escape, {}}, framesAhead);
}

void PostKey(InputEvent::Kind kind, Key key) {
    EventSystem::Current().Enqueue(InputEvent{kind, {}, key, {}});
}

}  // namespace

bool Input::GetKeyDown(Key key) {
    return EventSystem::Current().KeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return EventSystem::Current().KeyUp(key);
}
bool Input::GetKey(Key key) {
    return EventSystem::Current().KeyHeld(key);
}
Vec2 Input::PointerPosition() {
    return EventSystem::Current().Pointer().position;
}

void Input::InjectPointerDown(float x, float y) {
    Post(InputEvent::Kind::PointerDown, {x, y});
}
void Input::InjectPointerUp(float x, float y) {
    Post(InputEvent::Kind::PointerUp, {x, y});
}
void Input::InjectPointerMove(float x, float y) {
    Post(InputEvent::Kind::PointerMove, {x, y});
}
void Input::InjectWheel(float dx, float dy) {
    Post(InputEvent::Kind::Wheel, {dx, dy});
}
void Input::InjectKeyDown(Key key) {
    PostKey(InputEvent::Kind::KeyDown, key);
}
void Input::InjectKeyUp(Key key) {
    PostKey(InputEvent::Kind::KeyUp, key);
}

void Input::InjectText(const std::string& utf8) {
    EventSystem::Current().Enqueue(InputEvent{InputEvent::Kind::Text, {}, Key::Escape, utf8});
}

void Input::InjectClick(float x, float y) {
    InjectPointerDown(x, y);
    InjectPointerUp(x, y);
}

void Input::InjectDrag(Vec2 from, Vec2 to, int moves) {
    // With no moves the loop would post nothing, so at least one goes straight to the end point.
    if (moves < 1)
        moves = 1;
    Post(InputEvent::Kind::PointerDown, from, 0);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves, t is 0.25, 0.5, 0.75 and 1 in slots 1 to 4, and the release takes slot 5.
        float t = static_cast<float>(i) / static_cast<float>(moves);
        Post(InputEvent::Kind::PointerMove, Lerp(from, to, t), i);
    }
    Post(InputEvent::Kind::PointerUp, to, moves + 1);
}

Vec3 Input::ScreenToWorld(float x, float y, float depth) {
    // One pixel is one world unit; only the depth shifts, so 150 gives z = 50.
    return {x, y, depth - CameraDistance};
}

}  // namespace Platform
