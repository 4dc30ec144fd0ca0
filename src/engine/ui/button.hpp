#pragma once

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace Platform {

// A control that raises OnClick when tapped while interactable.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<>& OnClick() { return _onClick; }
    // Acts as a tap (for the Escape key and for code that clicks on the user's behalf).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

  private:
    Event<> _onClick;
};

}  // namespace Platform
