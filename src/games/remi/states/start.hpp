#pragma once

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// Proposes this client's seed for the deal; the first write applied is the room's.
class Start : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Remi::States
