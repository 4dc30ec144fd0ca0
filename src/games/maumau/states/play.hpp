#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cards/card_suit.hpp"
#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/maumau/states/state_impl.hpp"
#include "net/property_set.hpp"

namespace Cards {
class Card;
}

namespace UI {
class SuitDialog;
}

namespace Games::Maumau::States {

// The turn of the player on turn. Only the client that acts for the player decides (the
// human's own client, the master client for a bot); every other client waits for the move.
// Facing sevens the player answers with a seven or takes the penalty; otherwise the player
// lays a card, draws once, or after drawing passes.
class Play : public StateImpl {
  public:
    explicit Play(Game& ctx);
    ~Play() override;
    Platform::Routine Handle() override;

    // The moves, written by the acting client.
    void Drop(const Cards::Card& handCard);
    void DropJack(const Cards::Card& handJackCard, Cards::CardSuit handJackSuit);
    void Take();
    void Surrend();
    void Pass();
    // Clears this turn's draw with the move, then writes it: a bot's move is a compare-and-set
    // on "step", a human's an unconditional write.
    void SetProps(Net::PropertySet props);
    // Ends the local human's interaction: timer, handlers, tints and the alternative button.
    void ResetInteraction();

    const std::vector<Cards::Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Cards::Card*>& Unacceptable() const { return _unacceptable; }

  private:
    // Laying a card, by drop or click: a plain card (or an answering seven) is written at once,
    // a jack asks the suit.
    void LayCard(Cards::Card& card);
    // After a draw or the penalty: pass. Before: draw while there is something to draw (the
    // board under its top card can refill the deck), else pass.
    void TakeOrPass();
    bool CanTake() const;
    void BotMove();
    // The suit a bot names with a jack: the one CurrentPlayer holds most.
    Cards::CardSuit BotSuit() const;
    // The turn timer ran out: the last playable card is laid for the player.
    void TimeOut();
    // The human's turn: the acceptable cards get handlers, the button, labelled `action`, does
    // `altAction`.
    void OfferTurn(Localization::Action action, std::function<void()> altAction);
    void ReleaseSuitButtons();
    // Whether another client is in the room (bots are not members).
    static bool OthersConnected();

    bool _hasPlayed = false;
    bool _sevensPending = false;
    std::vector<Cards::Card*> _acceptable;
    std::vector<Cards::Card*> _unacceptable;
    HumanTurn _turn;
    // The suit buttons whose click handlers this state set, cleared when it is done with them.
    Platform::Ref<UI::SuitDialog> _dialog;
};

}  // namespace Games::Maumau::States
