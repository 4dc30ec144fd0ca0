#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// The last trick is taken: the team with the valuables (on an even split, the team of the last
// trick's taker) gets a point per member, every card goes back to the stock and the next game
// starts at once, led by the winning team's lower seat.
class GameEnd : public StateImpl {
  public:
    explicit GameEnd(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Sevens::States
