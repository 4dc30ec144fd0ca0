/*
 * Queues injected input by frame and turns each due batch into handler calls on UI objects. Attach
 * hooks ProcessFrame to the engine's BeforeFrame event; Enqueue fills the queue, and Dispatch
 * routes a batch's events in order. Pointer events go through UpdatePointer first, which refreshes
 * the hit object and the hover chain, and the press, drag, click and drop logic then works from
 * the shared _pointer state. Key presses and text skip hit-testing and go to the selected object.
 */
#include "engine/input/event_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/guard.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/tree_access.hpp"

namespace Platform {

namespace {

using TreeAccess::FindHandlerUp;
using TreeAccess::Handlers;

// Calls every handler H on the object; each call is guarded on its own.
template <class H, class F>
bool Execute(GameObject* object, const char* where, F call) {
    if (!object)
        return false;
    auto handlers = Handlers<H>(*object);
    for (H* h : handlers)
        Guarded(where, [&] { call(*h); });
    // True means the object has such a handler, even if its call threw.
    return !handlers.empty();
}

// Delivers to the nearest handler up the chain; returns the object that took it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, const char* where, F call) {
    GameObject* target = FindHandlerUp<H>(start);
    // With no handler up the chain target is null; Execute then does nothing and the caller gets
    // null.
    Execute<H>(target, where, call);
    return target;
}

bool IsHitTarget(GameObject& object, Vec2 world) {
    for (Graphic* g : Handlers<Graphic>(object)) {
        if (g->RaycastTarget() && object.Transform().ContainsWorldPoint(world))
            return true;
    }
    return false;
}

// Pre-order walk: parents before children, earlier siblings before later ones (draw order).
void CollectHits(GameObject& object, Vec2 world, std::vector<GameObject*>& hits) {
    if (!TreeAccess::ActiveInHierarchy(object))
        return;
    for (CanvasGroup* group : Handlers<CanvasGroup>(object)) {
        if (!group->BlocksRaycasts())
            return;
    }
    // Tested before the object itself, so outside the rectangle the mask's own graphic is skipped
    // along with its children. Nested masks intersect, because each one must let the walk pass.
    if (!Handlers<Mask>(object).empty() && !object.Transform().ContainsWorldPoint(world))
        return;
    if (IsHitTarget(object, world))
        hits.push_back(&object);
    for (GameObject* child : TreeAccess::Children(object))
        CollectHits(*child, world, hits);
}

// The chain includes the object itself and is empty for null, which UpdateHover relies on when the
// pointer is over nothing.
std::vector<GameObject*> ChainRootFirst(GameObject* object) {
    std::vector<GameObject*> chain;
    for (GameObject* o = object; o; o = o->Parent())
        chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

Vec3 PointerEventData::World() const {
    return Input::ScreenToWorld(position.x, position.y, Input::CameraDistance);
}

EventSystem& EventSystem::Current() {
    return Of(Engine::Current());
}

EventSystem& EventSystem::Of(Engine& engine) {
    auto& system = engine.Statics<EventSystem>();
    // Statics supplies a default-constructed system that knows no engine, so every access attaches
    // it; after the first time this does nothing.
    system.Attach(engine);
    return system;
}

void EventSystem::Attach(Engine& engine) {
    // A second subscription would run ProcessFrame twice per frame and use up two batches.
    if (_engine)
        return;
    _engine = &engine;
    _subscription = engine.BeforeFrame().Subscribe([this] { ProcessFrame(); });
}

// The engine clears its statics before its own members go, so its event is still there.
EventSystem::~EventSystem() {
    if (_engine)
        _engine->BeforeFrame().Unsubscribe(_subscription);
}

// Slot 0 is the batch ProcessFrame takes next, and negative values are clamped to it. With one
// batch queued, framesAhead 3 grows the queue to four, leaving empty batches that simply pass as
// frames without input.
void EventSystem::Enqueue(InputEvent event, int framesAhead) {
    framesAhead = std::max(framesAhead, 0);
    if (_frames.size() <= static_cast<size_t>(framesAhead))
        _frames.resize(framesAhead + 1);
    _frames[framesAhead].push_back(std::move(event));
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
    Vec3 world = Input::ScreenToWorld(screen.x, screen.y, Input::CameraDistance);
    std::vector<GameObject*> result;
    // CollectHits lists objects back to front, so both the canvases and each canvas's hits are
    // read in reverse. A parent A with a hit child B in the upper canvas comes out as B, A,
    // followed by the hits of lower canvases. This relies on RootCanvases listing lower canvases
    // first.
    auto canvases = Canvas::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->FitToScreen();
        std::vector<GameObject*> hits;
        CollectHits((*it)->Owner(), {world.x, world.y}, hits);
        result.insert(result.end(), hits.rbegin(), hits.rend());
    }
    return result;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object)
        return;
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // one.
    _selected = object;
    if (old)
        Execute<SelectHandler>(old, "OnDeselect", [](SelectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else meanwhile; that choice stands.
    if (object && _selected.Get() == object) {
        Execute<SelectHandler>(object, "OnSelect", [](SelectHandler& h) { h.OnSelect(); });
    }
}

void EventSystem::ProcessFrame() {
    // Cleared even when no input is due, so KeyDown and KeyUp report a change for one frame only;
    // _held lasts until the release.
    _down.clear();
    _up.clear();
    if (_frames.empty())
        return;
    // The batch leaves the queue before dispatch, so input enqueued by a handler goes to the next
    // frame and cannot disturb this loop.
    std::vector<InputEvent> batch = std::move(_frames.front());
    _frames.pop_front();
    for (const InputEvent& e : batch)
        Dispatch(e);
}

void EventSystem::Dispatch(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown(e.point);
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp(e.point);
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove(e.point);
            break;
        case InputEvent::Kind::Wheel:
            Wheel(e.point);
            break;
        case InputEvent::Kind::KeyDown:
            KeyPressed(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            KeyReleased(e.key);
            break;
        case InputEvent::Kind::Text:
            Text(e.text);
            break;
    }
}

void EventSystem::UpdatePointer(Vec2 p) {
    // The delta needs the old position, so it is taken before the overwrite.
    _pointer.delta = p - _pointer.position;
    _pointer.position = p;
    _pointer.scrollDelta = {};
    _pointer.hit = Raycast(p);
    UpdateHover(_pointer.hit.Get());
}

// Compares the old and new chains so that only the difference is notified. Moving from root,
// panel, A to root, panel, B exits A and enters B, while root and panel hear nothing. Exits run
// from child to parent, enters from parent to child.
void EventSystem::UpdateHover(GameObject* hit) {
    std::vector<GameObject*> now = ChainRootFirst(hit);
    auto contains = [](const auto& list, GameObject* o) {
        for (const auto& x : list) {
            if (x == o)
                return true;
        }
        return false;
    };
    // The loops below use this copy, since _hovered already holds the new chain when the handlers
    // run.
    std::vector<Ref<GameObject>> before = _hovered;
    _hovered.assign(now.begin(), now.end());
    _pointer.pointerEnter = hit;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        GameObject* o = it->Get();
        if (o && !contains(now, o)) {
            Execute<PointerExitHandler>(o, "OnPointerExit",
                                        [&](PointerExitHandler& h) { h.OnPointerExit(_pointer); });
        }
    }
    for (GameObject* o : now) {
        if (!contains(before, o)) {
            Execute<PointerEnterHandler>(
                o, "OnPointerEnter", [&](PointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
        }
    }
}

void EventSystem::PointerDown(Vec2 p) {
    // A press while another is active first ends the old one at its last position, so its up and
    // end-drag calls happen before the state is overwritten.
    if (_pointer.pressed)
        PointerUp(_pointer.position);
    UpdatePointer(p);
    GameObject* hit = _pointer.hit.Get();
    _pointer.pressPosition = p;
    _pointer.pressed = true;
    _pointer.dragging = false;
    _pointer.eligibleForClick = true;

    // Pressing anything but the selected object (or its children) drops the selection.
    if (FindHandlerUp<SelectHandler>(hit) != _selected.Get())
        SetSelected(nullptr);

    GameObject* press = ExecuteHierarchy<PointerDownHandler>(
        hit, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // Without a down handler, the nearest click handler is remembered instead, so an object that
    // handles only clicks can still match on release.
    if (!press)
        press = FindHandlerUp<PointerClickHandler>(hit);
    _pointer.pointerPress = press;
    // Fixed at press time: the same object gets the whole drag, wherever the pointer goes.
    _pointer.pointerDrag = FindHandlerUp<DragHandler>(hit);
}

void EventSystem::PointerMove(Vec2 p) {
    UpdatePointer(p);
    if (!_pointer.pressed)
        return;
    GameObject* drag = _pointer.pointerDrag.Get();
    // Without a drag handler dragging never starts, so the press stays eligible for a click
    // however far the pointer moves.
    if (!drag)
        return;
    if (!_pointer.dragging) {
        Vec2 moved = p - _pointer.pressPosition;
        // Measured from the press point, so slow movement adds up. At threshold 10, an offset of
        // (5, 5) is about 7.1 and waits; (6, 8) is exactly 10 and starts the drag.
        if (std::hypot(moved.x, moved.y) < _dragThreshold)
            return;
        _pointer.dragging = true;
        // A press that turned into a drag is no click: a card dragged away and brought back
        // must not count as a tap on it.
        _pointer.eligibleForClick = false;
        Execute<BeginDragHandler>(drag, "OnBeginDrag",
                                  [&](BeginDragHandler& h) { h.OnBeginDrag(_pointer); });
    }
    // Read again because a begin-drag handler receives _pointer by reference and may have changed
    // pointerDrag.
    Execute<DragHandler>(_pointer.pointerDrag.Get(), "OnDrag",
                         [&](DragHandler& h) { h.OnDrag(_pointer); });
}

void EventSystem::PointerUp(Vec2 p) {
    // A release at a new point counts as a move first, so the drag can start or get its last
    // OnDrag there. At the same point only the hit and hover are refreshed.
    if (_pointer.position != p) {
        PointerMove(p);
    } else {
        UpdatePointer(p);
    }
    if (!_pointer.pressed)
        return;
    GameObject* hit = _pointer.hit.Get();
    Execute<PointerUpHandler>(_pointer.pointerPress.Get(), "OnPointerUp",
                              [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
    GameObject* press = _pointer.pointerPress.Get();
    // The nearest click handler at the release point must be the remembered object: releasing over
    // a button's plain child still clicks the button, releasing beside it does not.
    if (_pointer.eligibleForClick && press && FindHandlerUp<PointerClickHandler>(hit) == press) {
        Execute<PointerClickHandler>(press, "OnPointerClick",
                                     [&](PointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    if (_pointer.dragging) {
        // The drop target decides first; the dragged object learns the outcome when its drag ends.
        ExecuteHierarchy<DropHandler>(hit, "OnDrop", [&](DropHandler& h) { h.OnDrop(_pointer); });
        Execute<EndDragHandler>(_pointer.pointerDrag.Get(), "OnEndDrag",
                                [&](EndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    // Reset after the callbacks, so the up, click, drop and end-drag handlers can still read the
    // state of the press.
    _pointer.pressed = false;
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
    _pointer.pointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
}

void EventSystem::Wheel(Vec2 delta) {
    UpdatePointer(_pointer.position);
    // Set after UpdatePointer, which zeroes it, and cleared again below so that later pointer
    // handlers see no stale scroll.
    _pointer.scrollDelta = delta;
    ExecuteHierarchy<ScrollHandler>(_pointer.hit.Get(), "OnScroll",
                                    [&](ScrollHandler& h) { h.OnScroll(_pointer); });
    _pointer.scrollDelta = {};
}

void EventSystem::KeyPressed(Key key) {
    // A key down without a release in between is a repeat: it still reaches OnKeyInput but does
    // not set KeyDown again.
    bool repeat = _held.count(key) != 0;
    if (!repeat) {
        _held.insert(key);
        _down.insert(key);
    }
    Execute<TextInputHandler>(_selected.Get(), "OnKeyInput",
                              [&](TextInputHandler& h) { h.OnKeyInput(key); });
}

void EventSystem::KeyReleased(Key key) {
    // A release of a key that was not held is ignored. Down and up in one batch leave both KeyDown
    // and KeyUp true for that frame, with KeyHeld false.
    if (_held.erase(key))
        _up.insert(key);
}

void EventSystem::Text(const std::string& utf8) {
    Execute<TextInputHandler>(_selected.Get(), "OnTextInput",
                              [&](TextInputHandler& h) { h.OnTextInput(utf8); });
}

}  // namespace Platform
