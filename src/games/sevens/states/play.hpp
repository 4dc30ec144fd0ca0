#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "games/human_turn.hpp"
#include "games/sevens/states/state.hpp"
#include "games/sevens/states/state_impl.hpp"
#include "rules/sevens/position.hpp"

namespace Cards {
class Card;
}

namespace Games::Sevens::States {

// The turn of the player on turn: any card of the hand may be played. Only the client that
// acts for the player decides (the human's own client, the master client for a bot); every
// other client waits for the move.
class Play : public StateImpl {
  public:
    explicit Play(Game& ctx, State state = State::Play);
    ~Play() override;
    Platform::Routine Handle() override;

    // Announces the card as played.
    void PerformPlay(const Cards::Card& card);
    // Writes the decision as the rules core does: a bot's move is a compare-and-set on "step",
    // a human's an unconditional write.
    void Decide(const ::Rules::Sevens::Move& move);

    // Set once this client has written the turn's decision.
    bool HasPlayed = false;

  protected:
    // Gives the playable cards a drag and a click handler and the board a drop target; both
    // hand the card to onCard. The handlers check that this state still exists.
    void OfferCards(const std::vector<Cards::Card*>& playable,
                    std::function<void(Cards::Card&)> onCard);
    // Stops the timer, removes the drop target and every drag and click handler and tints the
    // grey cards white again.
    void ResetInteraction();

    // The handlers of the human's turn; they check that this state still exists.
    HumanTurn _turn;

    // The bot's decision from the table as this client shows it.
    void BotMove();

  private:
    void OfferTurn();

    State _state;

    std::vector<Platform::Ref<Cards::Card>> _offered;
};

}  // namespace Games::Sevens::States
