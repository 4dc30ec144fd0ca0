#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/tablanet/states/state_impl.hpp"
#include "rules/tablanet/position.hpp"

namespace Cards {
class Card;
class Clickable;
}  // namespace Cards

namespace Games::Tablanet::States {

// The turn of the player on turn. Only the client that acts for the player decides (the
// human's own client, the master client for a bot); every other client waits for the move.
// The local human selects board cards, then drops or clicks a hand card: with nothing
// selected it is given to the board, else it must capture the selection.
class Play : public StateImpl {
  public:
    explicit Play(Game& ctx);
    ~Play() override;
    Platform::Routine Handle() override;

    // The moves, written by the acting client.
    void Give(const Cards::Card& handCard);
    void Take(const Cards::Card& handCard, const std::vector<Cards::Card*>& boardCards);
    // Writes the decision as the rules core does: a bot's move is a compare-and-set on
    // "step", a human's an unconditional write.
    void Decide(const ::Rules::Tablanet::Move& move);

    // A hand card dropped or clicked: a give, a legal capture, or the "Move not allowed" alert
    // that changes nothing (false).
    bool OnHandCardSelected(Cards::Card& dropCard);
    // Selects (yellow) or deselects (white) a board card.
    void OnBoardCardSelected(Cards::Card& card);
    // The time-out: the selection is dropped and the last hand card given.
    void OnTimeOut();
    // Stops the timer and removes the drop target and every drag and click handler.
    void ResetInteraction();

    const std::vector<Cards::Card*>& SelectedBoardCards() const { return _selectedBoardCards; }

  private:
    void OfferTurn();
    void BotMove();

    bool _hasPlayed = false;
    // In the order selected.
    std::vector<Cards::Card*> _selectedBoardCards;
    // The hand's handlers; they and the board clicks check that this state still exists.
    HumanTurn _turn;
    std::vector<Platform::Ref<Cards::Clickable>> _boardClicks;
};

}  // namespace Games::Tablanet::States
