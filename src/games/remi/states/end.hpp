#pragma once

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// The player on turn wins: every card goes back to the deck, the winner gains a point and the
// next game starts. Played leads here when a hand empties.
class End : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Remi::States
