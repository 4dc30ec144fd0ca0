#pragma once

#include <span>
#include <stdexcept>
#include <vector>

#include "cards/card_name.hpp"
#include "cards/card_rank.hpp"

namespace Rules::Tablanet {

// A card by identity: suit and rank. Its card name is CardName::Serialize(suit, rank). The
// states map their pile lists to these, in order, and back by position.
using RuleCard = Cards::CardName::Parsed;

// What playing a hand card with a set of selected board cards amounts to.
enum class HandCardMove {
    Give,     // nothing selected: the card goes to the board
    Take,     // the selection is a legal capture
    Refused,  // "Move not allowed": nothing changes
};

// What follows a give or a capture.
enum class NextStep {
    Play,  // the next player still holds cards
    Deal,  // hands are empty, the deck is not
    End,   // the game is over
};

// Card values, the capture test and card points.
class CaptureRules {
  public:
    static constexpr int kDeckSize = 52;
    static constexpr int kBoardAtStart = 4;
    static constexpr int kHandSize = 6;    // dealt three and three
    static constexpr int kDealPacket = 3;  // cards per player per pass
    static constexpr int kMostCardsBonus = 3;

    // Two to Ten at face value, the jack 12, the queen 13, the king 14, the ace 11 here and 1
    // in CardValueAceOne. No card is worth 11 except an ace counted high. A rank outside Two
    // to Ace is a std::out_of_range.
    static int CardValueAceAsEleven(Cards::CardRank rank);
    static int CardValueAceOne(Cards::CardRank rank);
    static int CardValueAceAsEleven(const RuleCard& card) {
        return CardValueAceAsEleven(card.rank);
    }
    static int CardValueAceOne(const RuleCard& card) { return CardValueAceOne(card.rank); }

    // A copy in which the first 1 becomes 11.
    static std::vector<int> GetItemsWithOneAceAsEleven(const std::vector<int>& items);

    // The Two of Clubs.
    static bool IsSmall(const RuleCard& card);
    // The Ten of Diamonds.
    static bool IsBig(const RuleCard& card);

    // Whether `dropCard` may capture `selected`: the selection splits, greedily, into groups
    // that each add up to the played card's value. A hand ace counts 1 or 11; board aces count
    // 1, or exactly one of them 11. An empty selection is no capture.
    static bool CanCapture(const RuleCard& dropCard, std::span<const RuleCard> selected);
    // The decision the human's drop or click makes.
    static HandCardMove JudgeHandCard(const RuleCard& dropCard, std::span<const RuleCard> selected);

    // Card points: the Two of Clubs 1, the Ten of Diamonds 2, any other card valued above 9
    // (tens, jacks, queens, kings, aces) 1, the rest 0. The full deck holds 22.
    static int CountScore(std::span<const RuleCard> cards);

    // After a give or a capture, from the next player's hand and the deck.
    static NextStep AfterMove(int nextHandCount, int deckCount);
    // A capture that leaves the board empty is a tabla.
    static bool IsTabla(int boardCountAfterCapture) { return boardCountAfterCapture == 0; }

    // Deals in one game and cards dealt per deal, for 2 or 4 players (anything else is a
    // std::invalid_argument: the deck would not divide).
    static int DealsPerGame(int players);
    static int CardsPerDeal(int players);

    // Seconds a human has for a move: 20 at normal speed (0), else 10.
    static int TurnTime(int speed) { return speed == 0 ? 20 : 10; }
};

}  // namespace Rules::Tablanet
