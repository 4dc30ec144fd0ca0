#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace Platform {

class Toggle;

// Keeps at most one of its toggles on; unless switching off is allowed, exactly one stays on
// once any has been on.
class ToggleGroup : public Component {
  public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
    std::vector<Toggle*> Toggles() const;        // every registered toggle, in joining order
    // Switches all off (even when switching off is not allowed), raising their events.
    void SetAllTogglesOff();

  protected:
    void OnFirstFrame() override;

  private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);
    // Exactly one on when switching off is not allowed.
    void EnsureValidState();

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Platform
