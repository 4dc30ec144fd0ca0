#pragma once

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Platform {

class GameObject;

// Scrolls a content rectangle inside a viewport (which should carry a Mask so that the renderer
// clips to it) by dragging and by the wheel, never past the content's edges. The content must be
// a direct child of the viewport. Normalized position: x 0 = left edge shown .. 1 = right edge;
// y 0 = bottom .. 1 = top.
class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    GameObject* Content() const { return _content.Get(); }
    void SetContent(GameObject* content) { _content = content; }
    // The viewport; its own object when not set.
    GameObject* Viewport() const;
    void SetViewport(GameObject* viewport) { _viewport = viewport; }

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    // Canvas units per wheel notch.
    float ScrollSensitivity() const { return _sensitivity; }
    void SetScrollSensitivity(float units) { _sensitivity = units; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    Event<Vec2>& OnValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

  private:
    struct Bounds {
        float left, right, bottom, top;
    };
    Bounds ContentBounds() const;  // in viewport space
    Bounds ViewBounds() const;
    Vec2 PointerInViewport(const PointerEventData& data) const;
    // Moves the content by delta (viewport units) on the enabled axes, clamped to its edges.
    void MoveContent(Vec2 delta);

    Ref<GameObject> _content;
    Ref<GameObject> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    float _sensitivity = 20;
    bool _dragging = false;
    Vec2 _lastPointer;
    Event<Vec2> _onValueChanged;
};

}  // namespace Platform
