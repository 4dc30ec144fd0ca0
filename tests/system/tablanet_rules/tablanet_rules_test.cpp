/*
 * Pins down the Tablanet capture rules: card values with both readings of an ace, the verdict on a
 * hand card against the selected board cards, card points, and the number and size of deals. Cards
 * come in as short text through C and Cs, and results are compared with fixed tables or numbers.
 * The tests share no state, so they can run in any order.
 */
#include "rules/tablanet/capture_rules.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cards/card_rank.hpp"
#include "cards/deck.hpp"
#include "system/tablanet_rules/short_cards.hpp"

namespace {

using Cards::CardRank;
using Rules::Tablanet::CaptureRules;
using Rules::Tablanet::HandCardMove;
using Rules::Tablanet::NextStep;
using RuleTests::C;
using RuleTests::Cs;

TEST(TablanetCardValues, EveryRankBothWays) {
    // Indexed by rank from the two to the ace. The jack goes from 10 straight to 12, which leaves
    // 11 to the ace alone; the two tables differ just in their last entry.
    const int high[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 11};
    const int one[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 1};
    for (int r = 0; r < 13; ++r) {
        EXPECT_EQ(CaptureRules::CardValueAceAsEleven(static_cast<CardRank>(r)), high[r]) << r;
        EXPECT_EQ(CaptureRules::CardValueAceOne(static_cast<CardRank>(r)), one[r]) << r;
    }
}

TEST(TablanetCardValues, RankOutOfRangeIsAnError) {
    // One past the ace and one before the two: a cast can produce either, and both must throw
    // rather than read outside the value table.
    EXPECT_THROW(CaptureRules::CardValueAceOne(static_cast<CardRank>(13)), std::out_of_range);
    EXPECT_THROW(CaptureRules::CardValueAceAsEleven(static_cast<CardRank>(-1)), std::out_of_range);
}

TEST(TablanetCardValues, OnlyTheFirstOneBecomesEleven) {
    // The second 1 stays 1, so a sum never counts two aces as 11. Without an ace the list comes
    // back unchanged.
    EXPECT_EQ(CaptureRules::GetItemsWithOneAceAsEleven({2, 1, 5, 1}),
              (std::vector<int>{2, 11, 5, 1}));
    EXPECT_EQ(CaptureRules::GetItemsWithOneAceAsEleven({2, 10}), (std::vector<int>{2, 10}));
}

TEST(TablanetCardValues, SmallAndBigAreSingleCards) {
    EXPECT_TRUE(CaptureRules::IsSmall(C("2C")));
    EXPECT_TRUE(CaptureRules::IsBig(C("TD")));
    // Suit and rank must both match: TC has the suit of the small card and the rank of the big
    // one, yet is neither.
    for (const auto& card : Cs("2D 2H 2S TC")) {
        EXPECT_FALSE(CaptureRules::IsSmall(card));
        EXPECT_FALSE(CaptureRules::IsBig(card));
    }
    EXPECT_FALSE(CaptureRules::IsBig(C("TH")));
    EXPECT_FALSE(CaptureRules::IsSmall(C("3C")));
}

TEST(TablanetCapture, Table) {
    const struct {
        const char* drop;
        const char* selected;
        HandCardMove expected;
    } cases[] = {
        // Nothing selected is a give, even when a capture was there to make.
        {"5H", "", HandCardMove::Give},
        {"7S", "3C 4D 2H 5S 7C", HandCardMove::Take},  // 3 + 4, 2 + 5, 7
        // Greedy: A + 2 + 3 first leaves 3, 4, 5; with the ace as 11, 3 + 3 and 2 + 4 leave 5, A.
        {"6S", "AC 2H 3C 3D 4S 5H", HandCardMove::Refused},
        {"QS", "AC 2H", HandCardMove::Take},  // board ace as 11
        {"AS", "AC", HandCardMove::Take},     // 1 = 1
        {"AS", "AC TH", HandCardMove::Take},  // hand ace as 11
        {"JS", "JC", HandCardMove::Take},     // 12 = 12
        {"JS", "AC KD", HandCardMove::Refused},
        {"JS", "AC AD", HandCardMove::Take},     // one ace 11, the other 1
        {"JS", "AC TD", HandCardMove::Refused},  // the jack is not 11
        {"KS", "7C 7D", HandCardMove::Take},
        {"KS", "AC AD 3H", HandCardMove::Refused},  // 3 + 11 leaves an ace; two aces never both 11
        {"5C", "5H 5D 2S 3S", HandCardMove::Take},
        {"8C", "8H 3S", HandCardMove::Refused},  // a card left over
        {"TC", "AH 9S", HandCardMove::Take},
        {"2C", "AH AS", HandCardMove::Take},  // 1 + 1
    };
    for (const auto& c : cases) {
        const auto selected = Cs(c.selected);
        EXPECT_EQ(CaptureRules::JudgeHandCard(C(c.drop), selected), c.expected)
            << c.drop << " on " << c.selected;
        // Both Give and Refused must read as no capture here, so an empty selection gives false
        // although it is a legal move.
        EXPECT_EQ(CaptureRules::CanCapture(C(c.drop), selected), c.expected == HandCardMove::Take)
            << c.drop << " on " << c.selected;
    }
}

TEST(TablanetCardPoints, CardsAndTheWholeDeck) {
    EXPECT_EQ(CaptureRules::CountScore(Cs("2C")), 1);
    EXPECT_EQ(CaptureRules::CountScore(Cs("TD")), 2);
    EXPECT_EQ(CaptureRules::CountScore(Cs("TH JS QC KD AH")), 5);
    EXPECT_EQ(CaptureRules::CountScore(Cs("2D 3C 9S")), 0);
    std::vector<Rules::Tablanet::RuleCard> deck;
    for (const auto& name : Cards::Deck::Serialized52())
        deck.push_back(Cards::CardName::Parse(name));
    // Five ranks from ten to ace in four suits give 20, the Ten of Diamonds adds its second point
    // and the Two of Clubs one more: 22.
    EXPECT_EQ(CaptureRules::CountScore(deck), 22);
}

TEST(TablanetDeal, DealsPerGameAndNextStep) {
    EXPECT_EQ(CaptureRules::DealsPerGame(2), 4);
    EXPECT_EQ(CaptureRules::DealsPerGame(4), 2);
    // Two deals of 24 use 48 of the 52 cards with four players.
    EXPECT_EQ(CaptureRules::CardsPerDeal(4), 24);
    EXPECT_THROW(CaptureRules::DealsPerGame(3), std::invalid_argument);

    // The first count decides: while it is above zero play goes on, even with the second at zero.
    // The second matters once the first has run out.
    EXPECT_EQ(CaptureRules::AfterMove(5, 0), NextStep::Play);
    EXPECT_EQ(CaptureRules::AfterMove(0, 12), NextStep::Deal);
    EXPECT_EQ(CaptureRules::AfterMove(0, 0), NextStep::End);
}

}  // namespace
