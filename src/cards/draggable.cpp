#include "cards/draggable.hpp"

#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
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
    Platform::Canvas* canvas = Platform::Canvas::RootOf(self);
    Platform::GameObject* uiRoot = canvas ? &canvas->Owner() : self.Root();
    if (uiRoot != nullptr && uiRoot != &self)
        self.SetParent(uiRoot, true);
}

void Draggable::OnDrag(Platform::PointerEventData& data) {
    Owner().Transform().SetWorldPosition(
        Platform::Input::ScreenToWorld(data.position.x, data.position.y, 100));
}

void Draggable::OnEndDrag(Platform::PointerEventData& /*data*/) {
    if (_hitTest)
        _hitTest->SetRaycastTarget(true);
    const bool wasDragging = _dragging;
    _dragging = false;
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
    self.SetSiblingIndex(_siblingIndex);
    self.Transform().ResetLocal();
}

}  // namespace Cards
