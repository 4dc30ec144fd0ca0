#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// The player on turn passes after drawing (or with nothing to draw): the next player is on turn.
class Passed : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
