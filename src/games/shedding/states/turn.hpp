#pragma once

#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/shedding/shedding_game.hpp"
#include "games/state_impl.hpp"

namespace Cards {
class Card;
}

namespace UI {
class SuitDialog;
}

namespace Games::Shedding::States {

// The turn of the player on turn. Only the client that acts for the player decides (the
// human's own client, the master client for a bot); every other client waits for the move.
// The rules say what may be laid and what the button does (draw, pass, the penalty).
class Turn : public StateImplOf<Game> {
  public:
    Turn(Game& ctx, int state);
    ~Turn() override;
    Platform::Routine Handle() override;

    // Writes the move: a bot's as a compare-and-set on "step", a human's unconditionally.
    void Choose(const Move& move);
    // Ends the local human's interaction: timer, handlers, tints and the alternative button.
    void ResetInteraction();

    const std::vector<Cards::Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Cards::Card*>& Unacceptable() const { return _unacceptable; }

  private:
    // Laying a card, by drop or click: a plain card (or an answering one) is written at once,
    // a wild card asks the suit.
    void LayCard(Cards::Card& card);
    bool IsWild(const Cards::Card& card) const;
    // The turn timer ran out: the last playable card is laid for the player, a wild card with
    // the suit the bot's rule names, so that the table does not wait for good on the dialog.
    void TimeOut();
    void OfferTurn();
    void ReleaseSuitButtons();
    // Whether another client is in the room (bots are not members).
    static bool OthersConnected();

    int _state;
    Offer _offer;
    bool _hasPlayed = false;
    std::vector<Cards::Card*> _acceptable;
    std::vector<Cards::Card*> _unacceptable;
    HumanTurn _turn;
    // The suit buttons whose click handlers this state set, cleared when it is done with them.
    Platform::Ref<UI::SuitDialog> _dialog;
};

}  // namespace Games::Shedding::States
