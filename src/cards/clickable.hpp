#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"

namespace Cards {

// Turns a tap on a card into the decision state's handler.
class Clickable : public Platform::Component, public Platform::PointerClickHandler {
  public:
    std::function<void()> OnClickCb;

    void OnPointerClick(Platform::PointerEventData& data) override;
};

}  // namespace Cards
