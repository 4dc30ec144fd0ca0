/*
 * Moves a card with the pointer and settles where it ends up. The start of a drag records the
 * card's parent, sibling index and rectangle and then lifts it to the root. The end asks the
 * callback that a drop target may have set, and puts the card back from that record if nobody took
 * it.
 */
#include "cards/draggable.hpp"

#include "cards/droppable.hpp"
#include "cards/lift_above_all.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/graphic.hpp"

namespace Cards {

void Draggable::OnCreate() {
    _hitTest = Owner().GetComponent<Platform::Graphic>();
}

void Draggable::OnBeginDrag(Platform::PointerEventData& /*data*/) {
    OnEndDragCb = nullptr;
    Platform::GameObject& self = Owner();
    _parent = self.Parent();
    _siblingIndex = self.GetSiblingIndex();
    _dragging = true;
    // Pointer events must reach whatever lies under the card.
    if (_hitTest)
        _hitTest->SetRaycastTarget(false);
    const Platform::RectTransform& t = self.Transform();
    // Must be read before LiftAboveAll, which overwrites all four values.
    _placement = {t.AnchorMin(), t.AnchorMax(), t.Pivot(), t.SizeDelta()};
    LiftAboveAll(self);
}

void Draggable::OnDrag(Platform::PointerEventData& data) {
    const Platform::Vec3 world =
        Platform::Input::ScreenToWorld(data.position.x, data.position.y, 100);
    Owner().Transform().SetWorldPosition(world);
    Droppable::LightAll({world.x, world.y});
}

void Draggable::OnEndDrag(Platform::PointerEventData& /*data*/) {
    Droppable::DarkenAll();
    if (_hitTest)
        _hitTest->SetRaycastTarget(true);
    const bool wasDragging = _dragging;
    _dragging = false;
    // Taken out of the member before it runs, so one drop's answer cannot serve a later drag.
    auto accepted = std::move(OnEndDragCb);
    OnEndDragCb = nullptr;
    if (accepted && accepted())
        return;
    if (wasDragging)
        PutBack();
}

void Draggable::PutBack() {
    Platform::GameObject& self = Owner();
    if (_parent)
        self.SetParent(_parent.Get(), false);
    // Comes after SetParent, because the index counts among the old parent's children.
    self.SetSiblingIndex(_siblingIndex);
    Platform::RectTransform& t = self.Transform();
    t.SetAnchorMin(_placement.anchorMin);
    t.SetAnchorMax(_placement.anchorMax);
    t.SetPivot(_placement.pivot);
    t.SetSizeDelta(_placement.sizeDelta);
    t.ResetLocal();
}

}  // namespace Cards
