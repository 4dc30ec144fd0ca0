#pragma once

#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/remi/states/state_impl.hpp"
#include "rules/remi/position.hpp"

namespace Cards {
class Card;
}

namespace Games::Remi::States {

// The turn of the player on turn: take the deck's card or the board's top card into the hand.
// Only the client that acts for the player decides; a bot takes the deck's top (last) card at
// once, a human drags or clicks one of the two offered cards (the button and the timer take the
// deck's). With nothing to take the turn passes after the bot pause.
class Take : public StateImpl {
  public:
    explicit Take(Game& ctx);
    ~Take() override;
    Platform::Routine Handle() override;

    // Writes Took with the card (null: nothing to take), as the rules core writes the take.
    void TakeCard(const Cards::Card* card);
    // Ends the local human's interaction: timer, handlers and the alternative button.
    void ResetInteraction();

  private:
    void OfferTurn(Cards::Card* deckCard, Cards::Card* boardCard);
    void Decide(const ::Rules::Remi::Move& move);

    bool _hasPlayed = false;
    HumanTurn _turn;
};

}  // namespace Games::Remi::States
