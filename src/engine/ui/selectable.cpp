#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/tree_access.hpp"

namespace Platform {

void Selectable::OnCreate() {
    // By default the control tints the graphic on its own object.
    if (!_targetGraphic) {
        auto graphics = Owner().GetComponents<Graphic>();
        if (!graphics.empty())
            _targetGraphic = graphics.front();
    }
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    UpdateState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(Owner());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    UpdateState(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    UpdateState(true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    UpdateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    UpdateState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
    UpdateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    UpdateState();
}

void Selectable::OnActivate() {
    UpdateState(true);
}

void Selectable::OnDeactivate() {
    _inside = false;
    _pressed = false;
    _state = State::Normal;
}

void Selectable::OnFrame() {
    UpdateState();
}

Selectable::State Selectable::ComputeState() const {
    if (!IsInteractable())
        return State::Disabled;
    if (_pressed && _inside)
        return State::Pressed;
    if (_inside)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateState(bool force) {
    State next = ComputeState();
    if (next == _state && !force)
        return;
    _state = next;
    DoStateTransition(next);
}

void Selectable::DoStateTransition(State state) {
    Graphic* target = _targetGraphic.Get();
    if (!target)
        return;
    switch (state) {
        case State::Normal:
            target->SetTint(_colors.normal);
            break;
        case State::Highlighted:
            target->SetTint(_colors.highlighted);
            break;
        case State::Pressed:
            target->SetTint(_colors.pressed);
            break;
        case State::Disabled:
            target->SetTint(_colors.disabled);
            break;
    }
}

}  // namespace Platform
