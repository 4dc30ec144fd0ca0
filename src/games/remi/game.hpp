#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/game_base.hpp"
#include "games/position_memory.hpp"
#include "games/remi/rules/melds.hpp"

namespace Games::Remi {

// The Remi controller: the frame's replicated state machine. After the deal every player in
// turn takes the deck's card or the board's top card, lays down melds and lays cards off onto
// the melds on the table, and discards a card onto the board; an empty hand wins the game.
class Game : public GameBase {
  public:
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
    static constexpr int kMaxMelds = 17;

    // "Meld0", "Meld1", ...: the room key and object name of a meld pile.
    static std::string MeldKey(int meld);
    static MeldCard ToMeldCard(const Cards::Card& card);
    static std::vector<MeldCard> ToMeldCards(const std::vector<Cards::Card*>& cards);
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
    // The seat with the lowest hand value, ties from the seat after the one on turn.
    Core::Player* LowestHand() const;

    // Cards dealt to every hand; the leader gets one more.
    static int CardsNeeded(int players) { return players == 2 ? 10 : 7; }

    // Seconds of the local human's turn timer used so far this turn: one timer runs from the
    // take to the discard, through every meld and lay-off between.
    double TurnSpent = 0;
    // Keeps TurnSpent up to date while the timer runs; for the turn's states as they stop it.
    void NoteTurnSpent();

    // The positions at which this client's bots discarded, within one game: when every meld is
    // blocked the same discards would go round deck, hand and board for ever, so a bot that
    // meets a position again discards its next candidate. The period covers every hand size.
    PositionMemory DiscardsMade{2520};
    // The whole position: hands, deck, board, melds and the seat on turn.
    std::string Position() const;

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
