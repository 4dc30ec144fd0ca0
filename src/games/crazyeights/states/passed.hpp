#pragma once

#include "games/crazyeights/states/state_impl.hpp"

namespace Games::CrazyEights::States {

// The player on turn had nothing to lay or draw: the next player is on turn.
class Passed : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::CrazyEights::States
