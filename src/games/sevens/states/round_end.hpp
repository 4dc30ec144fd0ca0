#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// The trick goes to the player who holds it, into his team's pile; its points show on that
// pile for a second. The taker leads the next trick, or the game ends after the last one.
class RoundEnd : public StateImpl {
  public:
    explicit RoundEnd(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Sevens::States
