#pragma once

#include <memory>
#include <vector>

#include "cards/card_suit.hpp"
#include "engine/object.hpp"
#include "games/crazyeights/states/state_impl.hpp"
#include "games/human_turn.hpp"
#include "net/property_set.hpp"

namespace Cards {
class Card;
}

namespace UI {
class SuitDialog;
}

namespace Games::CrazyEights::States {

// The turn of the player on turn. Only the client that acts for the player decides (the
// human's own client, the master client for a bot); every other client waits for the move.
class Play : public StateImpl {
  public:
    explicit Play(Game& ctx);
    ~Play() override;
    Platform::Routine Handle() override;

    // The moves, written by the acting client.
    void Drop(const Cards::Card& handCard);
    void DropEight(const Cards::Card& handCard, Cards::CardSuit choosenSuit);
    void Take();
    void Pass();
    // A bot's move is a compare-and-set on "step", a human's an unconditional write.
    void SetProps(Net::PropertySet props);
    // Ends the local human's interaction: timer, handlers, tints and the alternative button.
    void ResetInteraction();

    const std::vector<Cards::Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Cards::Card*>& Unacceptable() const { return _unacceptable; }

  private:
    // Laying a card, by drop or click: a plain card is written at once, an eight asks the suit.
    void LayCard(Cards::Card& card);
    // Draws while there is something to draw (the board can be recycled), else passes.
    void TakeOrPass();
    bool CanTake() const;
    void BotMove();
    // The turn timer ran out: the last playable card is laid for the player.
    void TimeOut();
    void OfferTurn();
    void ReleaseSuitButtons();

    bool _hasPlayed = false;
    std::vector<Cards::Card*> _acceptable;
    std::vector<Cards::Card*> _unacceptable;
    HumanTurn _turn;
    // The suit buttons whose click handlers this state set, cleared when it is done with them.
    Platform::Ref<UI::SuitDialog> _dialog;
};

}  // namespace Games::CrazyEights::States
