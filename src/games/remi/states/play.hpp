#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/remi/states/state_impl.hpp"
#include "rules/remi/position.hpp"

namespace Cards {
class Card;
class Droppable;
}  // namespace Cards

namespace Games::Remi::States {

// The player on turn, after the take: lays down a meld, lays a card off onto a meld, or
// discards onto the board, which ends the turn. Each of them is one Played write; the player
// comes back here until the discard. A bot lays down its largest meld, then lays off, then
// discards its least useful card. A human selects cards by clicking them (raised), melds them
// with the button, drags a card onto a meld to lay it off and onto the board (or clicks the
// only selected card) to discard; the time-out discards the card just taken.
class Play : public StateImpl {
  public:
    explicit Play(Game& ctx);
    ~Play() override;
    Platform::Routine Handle() override;

    // The bot's play from the hand and the melds on the table, as the rules core chooses it.
    void PlayAsBot();

    // The human's actions; a refused one shows "Move not allowed" and changes nothing.
    bool TryMeld(const std::vector<Cards::Card*>& cards);
    bool TryLayOff(Cards::Card& card, int meld);
    bool TryDiscard(Cards::Card& card);
    // The time-out: the card just taken, or when it may not be discarded the hand's last other
    // card.
    void DiscardOnTimeOut();

  private:
    void OfferTurn();
    void Toggle(Cards::Card& card);
    void ResetInteraction();
    static ::Rules::Card RuleCard(const Cards::Card& card);
    // Writes the play as the rules core writes it; a human's that the rules do not allow shows
    // "Move not allowed" instead and changes nothing.
    bool Decide(const ::Rules::Remi::Move& move, bool human);

    bool _hasPlayed = false;
    HumanTurn _turn;
    std::vector<Platform::Ref<Cards::Card>> _selected;
    std::vector<Platform::Ref<Cards::Droppable>> _meldDrops;
};

}  // namespace Games::Remi::States
