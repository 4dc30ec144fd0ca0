#pragma once

#include "cards/card_suit.hpp"
#include "games/maumau/states/dropped.hpp"

namespace Games::Maumau::States {

// A jack was laid: as Dropped, then the named suit must follow.
class DroppedJack : public Dropped {
  public:
    DroppedJack(Game& ctx, std::string handCardRef, Cards::CardSuit handJackSuit)
        : Dropped(ctx, std::move(handCardRef)), _handJackSuit(handJackSuit) {}
    Platform::Routine Handle() override;

  private:
    Cards::CardSuit _handJackSuit;
};

}  // namespace Games::Maumau::States
