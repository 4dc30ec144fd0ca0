#pragma once

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// The deck and the hands are played out: the board goes to the side that captured last, both
// sides are scored, every player gets the side's score, all cards go back to the deck and the
// next game starts, led by the player to the right of this game's leader.
class End : public StateImpl {
  public:
    explicit End(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Tablanet::States
