#pragma once

#include <cstddef>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Platform {

class Graphic;

// The base of the controls: interactable switch, pointer-driven state and a colour tint of a
// target graphic per state. A derived control may override DoStateTransition to change what a
// state looks like (e.g. recolour its label when disabled).
class Selectable : public Component,
                   public FrameHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    State CurrentState() const { return _state; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    // Shows a state; the default tints the target graphic with the state's colour.
    virtual void DoStateTransition(State state);
    // Re-evaluates the state and runs the transition when it changed (or when forced).
    void UpdateState(bool force = false);

  private:
    State ComputeState() const;

    bool _interactable = true;
    // What the canvas groups above were last asked at: their answer can only change with the
    // groups' settings, the components present or the chain of ancestors.
    bool _evaluated = false;
    unsigned long long _componentsSeen = 0;
    unsigned long long _groupsSeen = 0;
    std::size_t _ancestrySeen = 0;
    bool _inside = false;
    bool _pressed = false;
    State _state = State::Normal;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
};

}  // namespace Platform
