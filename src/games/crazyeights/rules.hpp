#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "cards/card_name.hpp"
#include "cards/card_suit.hpp"

namespace Games::CrazyEights {

// The rules of Crazy Eights as plain functions, so that every client decides alike and the
// cases can be checked without a table.
class Rules {
  public:
    using Face = Cards::CardName::Parsed;

    static constexpr int HandSize = 5;

    static bool IsEight(Face card) { return card.rank == Cards::CardRank::Eight; }

    // On a top eight only the named suit or another eight; otherwise suit, rank or any eight.
    static bool IsAcceptable(Face card, Face top, Cards::CardSuit chosenSuit);

    // Index into `acceptable` of the computer player's card: the first that is not an eight,
    // else the first (an eight). `acceptable` must not be empty.
    static std::size_t BotCardIndex(const std::vector<Face>& acceptable);

    // The suit the hand holds most; on a tie the suit whose first card comes earliest.
    static Cards::CardSuit BotSuit(const std::vector<Face>& hand);
    // Every suit in the order a bot names them: the suits held by count (ties as BotSuit),
    // then the suits the hand lacks, clubs first. The first is BotSuit(hand).
    static std::array<Cards::CardSuit, Cards::kSuitCount> SuitsInBotOrder(
        const std::vector<Face>& hand);

    // Where a card goes in the deal: the board, or the hand at this position counted from
    // the leader (0 = the leader).
    static constexpr int ToBoard = -1;

    // Turns up the board card (eights turned up go on to the leader's hand) and deals from the
    // front of the deck, leader first, so that every hand holds HandSize cards. `hands` are in
    // dealing order, leader first. Returns the card moves in order: the card and ToBoard or a
    // hand position (an eight turned up moves to the board and then to the leader).
    template <class T, class IsEightOf>
    static std::vector<std::pair<T, int>> Deal(std::vector<T>& deck, std::vector<T>& board,
                                               const std::vector<std::vector<T>*>& hands,
                                               IsEightOf isEight);

    // Before a draw from an empty deck: every board card but the top one goes, oldest first,
    // to the deck. Returns the recycled cards in that order.
    template <class T>
    static std::vector<T> RecycleBoard(std::vector<T>& deck, std::vector<T>& board);
};

template <class T, class IsEightOf>
std::vector<std::pair<T, int>> Rules::Deal(std::vector<T>& deck, std::vector<T>& board,
                                           const std::vector<std::vector<T>*>& hands,
                                           IsEightOf isEight) {
    std::vector<std::pair<T, int>> moves;
    auto takeFront = [&deck] {
        T card = deck.front();
        deck.erase(deck.begin());
        return card;
    };
    int turnedUpEights = 0;
    while (!deck.empty()) {
        T card = takeFront();
        moves.emplace_back(card, ToBoard);
        if (!isEight(card)) {
            board.push_back(card);
            break;
        }
        moves.emplace_back(card, 0);
        ++turnedUpEights;
        if (!hands.empty())
            hands[0]->push_back(card);
    }
    for (std::size_t h = 0; h < hands.size(); ++h) {
        std::vector<T>& hand = *hands[h];
        const int count = h == 0 ? HandSize - turnedUpEights : HandSize;
        for (int i = 0; i < count && !deck.empty(); ++i) {
            T card = takeFront();
            moves.emplace_back(card, static_cast<int>(h));
            hand.push_back(card);
        }
    }
    return moves;
}

template <class T>
std::vector<T> Rules::RecycleBoard(std::vector<T>& deck, std::vector<T>& board) {
    std::vector<T> recycled;
    if (!deck.empty() || board.size() < 2)
        return recycled;
    recycled.assign(board.begin(), board.end() - 1);
    board.erase(board.begin(), board.end() - 1);
    deck.insert(deck.end(), recycled.begin(), recycled.end());
    return recycled;
}

}  // namespace Games::CrazyEights
