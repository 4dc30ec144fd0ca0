#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// Reserved for a rematch vote; nothing announces it and it does nothing.
class Vote : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
