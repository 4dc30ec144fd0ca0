#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// The player on turn draws one card from the front of the deck and stays on turn.
class Taken : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
