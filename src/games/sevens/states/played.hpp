#pragma once

#include <string>

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// A card played to the trick: it goes from the hand of the player on turn to the board, and
// the turn passes to the right; back at the leader the trick ends or the leader is asked.
class Played : public StateImpl {
  public:
    Played(Game& ctx, std::string handCardRef)
        : StateImplOf(ctx), _handCardRef(std::move(handCardRef)) {}
    Platform::Routine Handle() override;

  private:
    std::string _handCardRef;
};

}  // namespace Games::Sevens::States
