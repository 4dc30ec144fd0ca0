#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Platform {
class Graphic;
class GameObject;
}  // namespace Platform

namespace Cards {

// Lets a card be dragged. A drop target accepts it by setting OnEndDragCb during its drop event
// (which comes before the end of the drag); if that returns true the state has taken the card,
// otherwise the card goes back to its old parent and sibling position.
class Draggable : public Platform::Component,
                  public Platform::BeginDragHandler,
                  public Platform::DragHandler,
                  public Platform::EndDragHandler {
  public:
    std::function<bool()> OnEndDragCb;

    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;

  protected:
    void OnCreate() override;

  private:
    void PutBack();

    Platform::Ref<Platform::Graphic> _hitTest;
    Platform::Ref<Platform::GameObject> _parent;
    int _siblingIndex = 0;
    // The rectangle in the old parent, given back with the card.
    struct Placement {
        Platform::Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    } _placement;
    bool _dragging = false;
};

}  // namespace Cards
