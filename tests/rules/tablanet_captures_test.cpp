#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/tablanet/capture_rules.hpp"
#include "rules/tablanet/captures.hpp"
#include "rules/team_piles.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using namespace Rules;

// Every subset of the board put to the capture test: what the search must find, no more.
std::vector<std::uint64_t> EverySubsetThatCaptures(Card hand, const Pile& board) {
    std::vector<std::uint64_t> found;
    for (std::uint64_t mask = 1; mask < (std::uint64_t{1} << board.Size()); ++mask)
        if (Rules::Tablanet::CaptureRules::CanCapture(FaceOf(hand),
                                                      Faces(Tablanet::Selected(board, mask))))
            found.push_back(mask);
    return found;
}

TEST(TablanetCaptures, TheSearchFindsExactlyTheSubsetsThatCapture) {
    Utils::SubtractiveRandom random(5);
    for (int trial = 0; trial < 400; ++trial) {
        // Small values and aces often, so that boards hold many captures.
        Pile deck;
        for (int card = 0; card < kFullDeck; ++card)
            deck.PushBack(static_cast<Card>(card));
        const int size = 1 + random.Next(11);
        Pile board;
        for (int i = 0; i < size; ++i) {
            Card card = deck.RemoveAt(random.Next(deck.Size()));
            if (random.Next(3) == 0 && RankOf(card) > Cards::CardRank::Six)
                continue;
            board.PushBack(card);
        }
        const Card hand = deck.RemoveAt(random.Next(deck.Size()));
        SCOPED_TRACE("trial " + std::to_string(trial) + " hand " + CardName(hand));
        EXPECT_EQ(Tablanet::Captures(hand, board), EverySubsetThatCaptures(hand, board));
    }
}

TEST(TablanetCaptures, AFullBoardIsSearchedQuickly) {
    // The two of clubs in hand, the other 51 cards on the board: 2^51 subsets are out of reach,
    // its captures are not. It takes any of the three other twos, with no ace, one of the six
    // pairs of aces or all four aces: 2^3 * 8 - 1 sets.
    const Card hand = ParseCard("0-0");
    Pile board;
    for (int card = 0; card < kFullDeck; ++card)
        if (card != hand)
            board.PushBack(static_cast<Card>(card));
    EXPECT_EQ(Tablanet::Captures(hand, board).size(), 63u);
}

}  // namespace
