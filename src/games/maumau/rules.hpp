#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "cards/card_name.hpp"
#include "cards/card_suit.hpp"

namespace Games::Maumau {

// The rules of Mau Mau as plain functions, so that every client decides alike and the cases
// can be checked without a table. The deck moves work on any card type.
class Rules {
  public:
    using Face = Cards::CardName::Parsed;

    static constexpr int HandSize = 5;
    // Cards taken for every seven laid in a row.
    static constexpr int PenaltyPerSeven = 2;

    static bool IsJack(Face card) { return card.rank == Cards::CardRank::Jack; }
    static bool IsSeven(Face card) { return card.rank == Cards::CardRank::Seven; }
    static bool IsEight(Face card) { return card.rank == Cards::CardRank::Eight; }
    static bool IsNine(Face card) { return card.rank == Cards::CardRank::Nine; }

    // The player on turn has to answer sevens: the top is a seven, the player has not taken
    // the penalty in this turn, and at least one seven is counted.
    static bool SevensPending(Face top, bool hasTakenCard, int sevensDropped);

    // With sevens pending only sevens; on a top jack the named suit or a jack; otherwise suit,
    // rank or any jack.
    static bool IsAcceptable(Face card, Face top, Cards::CardSuit chosenSuit, bool sevensPending);

    // Index into `acceptable` of the computer player's card: the first that is not a jack,
    // else the first (a jack). `acceptable` must not be empty.
    static std::size_t BotCardIndex(const std::vector<Face>& acceptable);

    // The suit the hand holds most; on a tie the suit whose first card comes earliest.
    static Cards::CardSuit BotSuit(const std::vector<Face>& hand);

    // Every board card but the top one goes to the front of the deck, oldest first, each
    // inserted at position 0: the card that lay under the top card ends up first. Returns the
    // moved cards in the order they were moved.
    template <class T>
    static std::vector<T> Refill(std::vector<T>& deck, std::vector<T>& board);

    // What a draw or a penalty did: the cards taken (in order) and the cards refilled from the
    // board (in order). The first `refilledFirst` refilled cards moved before the cards taken,
    // the rest after them.
    template <class T>
    struct Taking {
        std::vector<T> taken;
        std::vector<T> refilled;
        std::size_t refilledFirst = 0;

        // The refilled cards that moved before the cards taken, and those that moved after.
        std::span<const T> RefilledBefore() const { return {refilled.data(), refilledFirst}; }
        std::span<const T> RefilledAfter() const {
            return std::span<const T>(refilled).subspan(refilledFirst);
        }
    };

    // One card from the front of the deck into the hand. A deck left empty is refilled from
    // the board at once; a deck already empty is refilled first, and with nothing to refill
    // nothing is drawn.
    template <class T>
    static Taking<T> Draw(std::vector<T>& deck, std::vector<T>& board, std::vector<T>& hand);

    // The sevens' penalty from the back of the deck, after refilling it when it holds no more
    // cards than the penalty. A penalty larger than the cards there are takes what there is.
    template <class T>
    static Taking<T> Penalty(std::vector<T>& deck, std::vector<T>& board, std::vector<T>& hand,
                             int sevensDropped);
};

template <class T>
std::vector<T> Rules::Refill(std::vector<T>& deck, std::vector<T>& board) {
    std::vector<T> moved;
    if (board.size() < 2)
        return moved;
    moved.assign(board.begin(), board.end() - 1);
    board.erase(board.begin(), board.end() - 1);
    deck.insert(deck.begin(), moved.rbegin(), moved.rend());
    return moved;
}

template <class T>
Rules::Taking<T> Rules::Draw(std::vector<T>& deck, std::vector<T>& board, std::vector<T>& hand) {
    Taking<T> result;
    if (deck.empty()) {
        result.refilled = Refill(deck, board);
        result.refilledFirst = result.refilled.size();
    }
    if (deck.empty())
        return result;
    result.taken.push_back(deck.front());
    hand.push_back(deck.front());
    deck.erase(deck.begin());
    if (deck.empty()) {
        auto more = Refill(deck, board);
        result.refilled.insert(result.refilled.end(), more.begin(), more.end());
    }
    return result;
}

template <class T>
Rules::Taking<T> Rules::Penalty(std::vector<T>& deck, std::vector<T>& board, std::vector<T>& hand,
                                int sevensDropped) {
    Taking<T> result;
    const std::size_t penalty =
        sevensDropped > 0 ? static_cast<std::size_t>(sevensDropped * PenaltyPerSeven) : 0;
    if (penalty == 0)
        return result;
    if (deck.size() <= penalty) {
        result.refilled = Refill(deck, board);
        result.refilledFirst = result.refilled.size();
    }
    for (std::size_t i = 0; i < penalty && !deck.empty(); ++i) {
        result.taken.push_back(deck.back());
        hand.push_back(deck.back());
        deck.pop_back();
    }
    return result;
}

}  // namespace Games::Maumau
