#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// The player on turn emptied the hand: every card goes back to the deck, the winner gains a
// point, and the next game starts, led by the winner, in the direction play ended.
class End : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
