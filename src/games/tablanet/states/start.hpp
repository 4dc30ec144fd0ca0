#pragma once

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// Proposes this client's seed for the game; the first write applied is the room's.
class Start : public StateImpl {
  public:
    explicit Start(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Tablanet::States
