#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "rules/table.hpp"

namespace Rules::Shedding {

// The pieces Crazy Eights and Mau Mau share: a wild rank (the eight, the jack) that goes on
// anything and names the suit to follow, five cards dealt with wild cards turned up passed to
// the leader, the bots' card and suit choice, laying a card, and the end of a game.

inline constexpr int kHandSize = 5;

enum class MoveKind : std::uint8_t {
    Drop,
    DropWild,
    Take,
    Pass,
    Surrend,  // Mau Mau: the sevens' penalty
    // The wild card's name in each game.
    DropEight = DropWild,
    DropJack = DropWild,
};

// A decision of the seat on turn in Play: a card laid (a wild one with the suit it names), a
// card drawn, a pass, or the penalty taken.
struct Move {
    MoveKind kind = MoveKind::Take;
    Card card = 0;
    Cards::CardSuit suit = Cards::CardSuit::Club;
    friend bool operator==(const Move&, const Move&) = default;
};

// On a top wild card only the named suit or another wild card; otherwise suit, rank or wild.
inline bool IsAcceptable(Card card, Card top, Cards::CardSuit named, Cards::CardRank wild) {
    if (RankOf(card) == wild)
        return true;
    if (RankOf(top) == wild)
        return SuitOf(card) == named;
    return SuitOf(card) == SuitOf(top) || RankOf(card) == RankOf(top);
}

// Turns up the board card (wild cards turned up go on to the leader, `current`) and deals from
// the front of the deck, leader first and then to the right, until every hand holds five.
void Deal(Table& table, Cards::CardRank wild, CardMoves* moves = nullptr);

// The bot's card among the acceptable ones (in hand order): the first that is not wild, else
// the first. `count` must not be 0.
int BotCardIndex(const Card* acceptable, int count, Cards::CardRank wild);

// The suits in the order a bot names them: the suits held, most held first (a tie goes to the
// suit whose first card comes earliest), then the suits the hand lacks, clubs to spades.
std::array<Cards::CardSuit, Cards::kSuitCount> BotSuits(const Pile& hand);

// The card leaves the hand of the seat on turn for the top of the board.
void Lay(Table& table, Card card, CardMoves* moves = nullptr);

// The winner (the seat on turn) gains a point; every card goes back to the deck.
void EndGame(Table& table, CardMoves* moves = nullptr);
// The write of that end: every hand, the board, the deck and the winner's points.
void WriteEnd(const Table& after, RoomProperties& write);
// The write of a deal: every hand, the board and the deck.
void WriteDeal(const Table& after, RoomProperties& write);

}  // namespace Rules::Shedding
