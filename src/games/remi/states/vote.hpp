#pragma once

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// Reserved for a rematch vote; nothing announces it and it does nothing.
class Vote : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Remi::States
