#pragma once

#include <deque>
#include <set>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/pointer_event_data.hpp"
#include "engine/object.hpp"

namespace Platform {

class Engine;
class GameObject;

// Dispatches injected input to the UI trees of one engine at the start of each frame.
// Hit-testing runs top-most first: root canvases by sorting order (higher on top), and inside a
// tree later siblings and children above earlier ones. Only active graphics whose hit-test
// switch is on are hit; a canvas group that does not block hit-testing hides its subtree from
// it, and a mask hides the parts of its subtree outside its rectangle.
class EventSystem {
  public:
    // The event system of the current engine (or of the given one), created on first use.
    static EventSystem& Current();
    static EventSystem& Of(Engine& engine);

    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem();

    void Enqueue(InputEvent event, int framesAhead = 0);

    // Objects under a screen point, top-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;
    GameObject* Raycast(Vec2 screen) const;

    // The selected object receives text input and key presses (the focused field).
    GameObject* Selected() const { return _selected.Get(); }
    void SetSelected(GameObject* object);

    bool KeyDown(Key key) const { return _down.count(key) != 0; }
    bool KeyUp(Key key) const { return _up.count(key) != 0; }
    bool KeyHeld(Key key) const { return _held.count(key) != 0; }
    const PointerEventData& Pointer() const { return _pointer; }

    // Pixels the pointer must move from where it was pressed before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Dispatches the events due in this frame; the engine calls it at the start of every frame.
    void ProcessFrame();

  private:
    void Attach(Engine& engine);
    void Dispatch(const InputEvent& event);
    void PointerDown(Vec2 p);
    void PointerUp(Vec2 p);
    void PointerMove(Vec2 p);
    void Wheel(Vec2 delta);
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    void Text(const std::string& utf8);
    void UpdatePointer(Vec2 p);
    void UpdateHover(GameObject* hit);

    Engine* _engine = nullptr;
    int _subscription = 0;
    std::deque<std::vector<InputEvent>> _frames;
    std::set<Key> _down, _up, _held;
    PointerEventData _pointer;
    Ref<GameObject> _selected;
    std::vector<Ref<GameObject>> _hovered;  // the hovered object and its ancestors, root first
    float _dragThreshold = 10;
};

}  // namespace Platform
