#pragma once

#include "cards/card_suit.hpp"
#include "games/crazyeights/states/dropped.hpp"

namespace Games::CrazyEights::States {

// An eight was laid: as Dropped, then the named suit must follow.
class DroppedEight : public Dropped {
  public:
    DroppedEight(Game& ctx, std::string handCardRef, Cards::CardSuit chosenSuit)
        : Dropped(ctx, std::move(handCardRef)), _chosenSuit(chosenSuit) {}
    Platform::Routine Handle() override;

  private:
    Cards::CardSuit _chosenSuit;
};

}  // namespace Games::CrazyEights::States
