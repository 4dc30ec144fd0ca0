#pragma once

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/selectable.hpp"

namespace Platform {

class Graphic;
class ToggleGroup;

// An on/off control. Its Graphic (the check mark) is enabled exactly while it is on. In a group
// that does not allow switching off, the last toggle on stays on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool IsOn() const { return _isOn; }
    // Sets the value and raises OnValueChanged if it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Event<bool> _onValueChanged;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

}  // namespace Platform
