#pragma once

#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/remi/states/state_impl.hpp"
#include "net/property_set.hpp"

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

    // Writes Took with the card (null: nothing to take).
    void TakeCard(const Cards::Card* card);
    // A bot's move is a compare-and-set on "step", a human's an unconditional write.
    void SetProps(Net::PropertySet props);
    // Ends the local human's interaction: timer, handlers and the alternative button.
    void ResetInteraction();

  private:
    void OfferTurn(Cards::Card* deckCard, Cards::Card* boardCard);

    bool _hasPlayed = false;
    HumanTurn _turn;
};

}  // namespace Games::Remi::States
