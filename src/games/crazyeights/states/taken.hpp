#pragma once

#include "games/crazyeights/states/state_impl.hpp"

namespace Games::CrazyEights::States {

// The player on turn draws one card (after turning the board under its top card into the deck
// when the deck is empty) and stays on turn.
class Taken : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::CrazyEights::States
