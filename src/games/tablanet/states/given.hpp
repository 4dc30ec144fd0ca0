#pragma once

#include <string>

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// The player on turn laid a card on the board; the turn passes to the right.
class Given : public StateImpl {
  public:
    Given(Game& ctx, std::string handCardRef)
        : StateImplOf(ctx), _handCardRef(std::move(handCardRef)) {}
    Platform::Routine Handle() override;

  private:
    std::string _handCardRef;
};

}  // namespace Games::Tablanet::States
