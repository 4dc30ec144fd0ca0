#pragma once

#include <string>

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// The player on turn laid a card: it goes to the board, its effect applies (a nine reverses,
// an eight skips, a seven adds to the penalty) and the turn passes on, or the game ends when
// the hand is empty.
class Dropped : public StateImpl {
  public:
    Dropped(Game& ctx, std::string handCardRef)
        : StateImpl(ctx), _handCardRef(std::move(handCardRef)) {}
    Platform::Routine Handle() override;

  protected:
    std::string _handCardRef;
};

}  // namespace Games::Maumau::States
