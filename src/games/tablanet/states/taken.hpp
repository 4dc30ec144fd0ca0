#pragma once

#include <string>
#include <vector>

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// The player on turn captured board cards with a hand card: all of them go to the side's
// pile, a capture that empties the board counts a tabla, and the turn passes to the right.
class Taken : public StateImpl {
  public:
    Taken(Game& ctx, std::string handCardRef, std::vector<std::string> boardCardsRef)
        : StateImplOf(ctx),
          _handCardRef(std::move(handCardRef)),
          _boardCardsRef(std::move(boardCardsRef)) {}
    Platform::Routine Handle() override;

  private:
    std::string _handCardRef;
    std::vector<std::string> _boardCardsRef;
};

}  // namespace Games::Tablanet::States
