/*
 * Keeps an on/off value, shows it by enabling a graphic, and coordinates with an optional group.
 * Clicks and both setters end in Set, which applies the group's rule, stores the value and then
 * tells the group and the listeners. The toggle registers with its group on activation and leaves
 * it on deactivation or destruction.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle_group.hpp"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle on in a group that forbids switching off stays on.
        if (!on && _isOn && !group->AllowSwitchOff() && group->ActiveToggles().size() == 1) {
            return;
        }
    }
    // Setting the value it already has stops here, with no word to the group or the listeners.
    if (_isOn == on)
        return;
    _isOn = on;
    ShowGraphic();
    // The value is stored by now, so the group finds this toggle on, and it hears of it before
    // this toggle's own listeners do.
    if (on && group && group->IsActiveAndEnabled())
        group->NotifyToggleOn(*this, notify);
    if (notify)
        _onValueChanged.Emit(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group.Get() == group)
        return;
    if (ToggleGroup* old = _group.Get())
        old->Unregister(*this);
    _group = group;
    // An inactive toggle only remembers the group; OnActivate registers it later.
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (_isOn)
            group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get())
        g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnActivate() {
    Selectable::OnActivate();
    if (ToggleGroup* g = _group.Get())
        g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDeactivate() {
    Selectable::OnDeactivate();
    if (ToggleGroup* g = _group.Get())
        g->Unregister(*this);
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* g = _group.Get())
        g->Unregister(*this);
}

}  // namespace Platform
