#pragma once

#include <string>

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// The player on turn took a card from the deck or the board into the hand (an empty name: there
// was nothing to take). A deck left empty is refilled from the board under its top card; the
// same player goes on to Play.
class Took : public StateImpl {
  public:
    Took(Game& ctx, std::string cardRef) : StateImpl(ctx), _cardRef(std::move(cardRef)) {}
    Platform::Routine Handle() override;

  private:
    std::string _cardRef;
};

}  // namespace Games::Remi::States
