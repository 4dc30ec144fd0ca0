#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// The leader gave the trick up: it goes to the player who holds it.
class Surrended : public StateImpl {
  public:
    explicit Surrended(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Sevens::States
