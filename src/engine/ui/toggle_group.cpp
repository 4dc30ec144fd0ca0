/*
 * Keeps a group of toggles down to one switched on. Queries go through Toggles(), which copies the
 * non-empty references into a new list, so a handler that joins or leaves the group during a loop
 * does not disturb it.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/ui/toggle.hpp"

namespace Platform {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles) {
        if (t)
            out.push_back(t.Get());
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->IsOn())
            out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Lifts the switch-off ban while it runs, because the last toggle on would otherwise stay on.
// Handlers raised here see the flag as true.
void ToggleGroup::SetAllTogglesOff() {
    bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* t : Toggles())
        t->SetIsOn(false);
    _allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : _toggles) {
        if (t == &toggle)
            return;
    }
    _toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Empty references are dropped in the same pass.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == &on || !t->IsOn())
            continue;
        // Writes the field directly, so the switch-off rule cannot hold the old toggle on.
        t->_isOn = false;
        t->ShowGraphic();
        if (notify)
            t->_onValueChanged.Emit(false);
    }
}

void ToggleGroup::OnFirstFrame() {
    EnsureValidState();
}

void ToggleGroup::EnsureValidState() {
    auto toggles = Toggles();
    if (toggles.empty())
        return;
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!_allowSwitchOff)
            toggles.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        // The earliest to join wins: with B and C on, C goes off.
        NotifyToggleOn(*on.front(), true);
    }
}

}  // namespace Platform
