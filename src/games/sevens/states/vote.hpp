#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// Reserved for a rematch vote; nothing announces it and it does nothing.
class Vote : public StateImpl {
  public:
    explicit Vote(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override { co_return; }
};

}  // namespace Games::Sevens::States
