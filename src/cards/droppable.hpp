#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"

namespace Cards {

class Card;

// A pile that accepts dropped cards. It only hands the decision to the dragged card's end of
// drag; OnDropCb returns whether the card was played.
class Droppable : public Platform::Component, public Platform::DropHandler {
  public:
    std::function<bool(Card&)> OnDropCb;

    void OnDrop(Platform::PointerEventData& data) override;
};

}  // namespace Cards
