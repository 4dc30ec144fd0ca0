#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// Proposes this client's seed for the next deal; the first write applied is the room's.
class Start : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
