#pragma once

#include <string>

#include "games/crazyeights/states/state_impl.hpp"

namespace Games::CrazyEights::States {

// The player on turn laid a card: it goes to the board, and the turn passes on, or the game
// ends when the hand is empty.
class Dropped : public StateImpl {
  public:
    Dropped(Game& ctx, std::string handCardRef)
        : StateImpl(ctx), _handCardRef(std::move(handCardRef)) {}
    Platform::Routine Handle() override;

  protected:
    std::string _handCardRef;
};

}  // namespace Games::CrazyEights::States
