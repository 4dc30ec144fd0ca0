#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"

namespace Platform {

// One tappable row of an open Dropdown's list (or its blocker): runs its action when tapped.
class DropdownItem : public Component, public PointerClickHandler {
  public:
    void SetAction(std::function<void()> action) { _action = std::move(action); }
    void OnPointerClick(PointerEventData&) override {
        if (_action)
            _action();
    }

  private:
    std::function<void()> _action;
};

}  // namespace Platform
