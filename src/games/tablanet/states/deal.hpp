#pragma once

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// Deals three and three cards to every player, the leader of the game first.
class Deal : public StateImpl {
  public:
    explicit Deal(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Tablanet::States
