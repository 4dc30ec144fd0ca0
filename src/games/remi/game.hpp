#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/card_face.hpp"
#include "games/game_base.hpp"
#include "games/remi/rules/melds.hpp"
#include "games/rules_table.hpp"
#include "rules/games.hpp"
#include "rules/position_memory.hpp"

namespace Games::Remi {

// The Remi controller: the frame's replicated state machine on a rules position. After the
// deal every player in turn takes the deck's card or the board's top card, lays down melds and
// lays cards off onto the melds on the table, and discards a card onto the board; an empty hand
// wins the game. The card taken from the board, the refills and the player on turn are
// mirrored from the position.
class Game : public GameBase {
  public:
    Game();

    // The table as a rules position; it fills the piles, the melds included.
    RulesTable<::Rules::RemiGame> Table;

    // The card taken, written with Took.
    static constexpr const char* PropTookCard = "dropCard";
    // The card taken from the board this turn ("" for a card from the deck), written by Took:
    // it may not be discarded before the turn ends.
    static constexpr const char* PropBoardCard = "boardCard";
    // The play, written with Played: the meld it goes to (-1 for the discard, the number of
    // melds for a new one) and its cards.
    static constexpr const char* PropMeld = "meld";
    static constexpr const char* PropPlayCards = "playCards";
    // How often the board refilled the emptied deck this game, written by Took when it does and
    // reset by End (none: 0). Once Melds::kRefills is reached, a turn that ends with the deck
    // empty ends the game with the lowest hand as the winner.
    static constexpr const char* PropRefills = "refills";
    // One deck holds at most this many melds of three.
    static constexpr int kMaxMelds = ::Rules::Remi::kMaxMelds;

    // "Meld0", "Meld1", ...: the room key and object name of a meld pile.
    static std::string MeldKey(int meld);
    // The short notice "Move not allowed" for the local human's refused meld or lay-off.
    static void ShowIllegalMove();

    // The meld piles, "Meld0" to "Meld16", laid out over the table; those in use come first.
    std::vector<Cards::CardStack*> Melds;
    // The melds on the table (piles with cards, from the first).
    int MeldCount() const;
    // Where in the current player's hand the card taken from the board lies, if it does.
    std::optional<int> BoardCardAt() const;
    std::string BoardCard;
    int Refills = 0;

    // Seconds of the local human's turn timer used so far this turn: one timer runs from the
    // take to the discard, through every meld and lay-off between.
    double TurnSpent = 0;
    // Keeps TurnSpent up to date while the timer runs; for the turn's states as they stop it.
    void NoteTurnSpent();

    // The positions at which this client's bots discarded, within one game: when every meld is
    // blocked the same discards would go round deck, hand and board for ever, so a bot that
    // meets a position again discards its next candidate. The period covers every hand size.
    ::Rules::PositionMemory DiscardsMade{2520};

    // The state object for a "state" value and its payload. The reserved Play and Played, a
    // value outside the enum, and a payload missing or of the wrong kind are errors (the
    // dispatch logs them, nothing is queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    void ReadFields(const Net::PropertySet& room) override;
    void BeforeActivate() override;
    void OnHide() override;

  private:
    void CreateMeldPiles();
};

}  // namespace Games::Remi
