#pragma once

#include "games/crazyeights/states/state_impl.hpp"

namespace Games::CrazyEights::States {

// Proposes this client's seed for the next deal; the first write applied is the room's.
class Start : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::CrazyEights::States
