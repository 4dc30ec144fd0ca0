#pragma once

#include <vector>

#include "engine/object.hpp"
#include "games/sevens/states/play.hpp"

namespace Games::Sevens::States {

// The trick is back at its leader and the other team holds it: the leader continues with a
// Seven or a card of the rank led, or gives the trick up. A human leader without such a card
// gives up on his own after a pause; one with such a card gets the surrender button.
class PlayOrSurrend : public Play {
  public:
    explicit PlayOrSurrend(Game& ctx);
    ~PlayOrSurrend() override;
    Platform::Routine Handle() override;

    // Announces that the leader gives the trick up.
    void Surrend();
    // Ends the local human's interaction: timer, handlers, tints and the surrender button.
    void ResetPlayOrSurrend();

    const std::vector<Cards::Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Cards::Card*>& Unacceptable() const { return _unacceptable; }

  private:
    void OfferTurn();
    // The surrender button's click.
    void GiveUp();

    std::vector<Cards::Card*> _acceptable;
    std::vector<Cards::Card*> _unacceptable;
};

}  // namespace Games::Sevens::States
