/*
 * Turns pointer events and interactability into one of four states and tints a target graphic to
 * match. The handlers record _inside or _pressed and call UpdateState, which computes the state
 * afresh and runs DoStateTransition when it changed or is forced. OnFrame catches changes that
 * come from outside the control, such as a canvas group above, and skips the work while its
 * remembered versions still match.
 */
#include "engine/ui/selectable.hpp"

#include <functional>

#include "engine/scene.hpp"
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
    // Forced because the state is the same, yet the new graphic has not been given its tint.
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

// Drops the pointer flags so that a press or hover does not survive into the next activation. The
// state is reset without a transition; OnActivate forces one later, and clearing _evaluated makes
// the next OnFrame check again.
void Selectable::OnDeactivate() {
    _evaluated = false;
    _inside = false;
    _pressed = false;
    _state = State::Normal;
}

void Selectable::OnFrame() {
    const unsigned long long components = Owner().GetScene().ComponentsVersion();
    const unsigned long long groups = CanvasGroup::InteractionVersion(Owner());
    std::size_t ancestry = 0;
    // Folds the chain from this object up to the root into one number. Multiplying at each step
    // makes the order count, so moving any ancestor under another parent shows up as well.
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        ancestry = ancestry * 31 + std::hash<const GameObject*>{}(o);
    if (_evaluated && components == _componentsSeen && groups == _groupsSeen &&
        ancestry == _ancestrySeen)
        return;
    _evaluated = true;
    _componentsSeen = components;
    _groupsSeen = groups;
    _ancestrySeen = ancestry;
    UpdateState();
}

Selectable::State Selectable::ComputeState() const {
    // Disabled wins over the pointer flags. A press counts only while the pointer is inside:
    // dragging off with the button held shows Normal, and coming back shows Pressed again.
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
    // Stored before the transition, so an override that asks CurrentState already gets the new
    // state.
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
