/*
 * Checks the trick rules of Sevens on hands and boards written as short card strings, with no
 * table, clients or network behind them. A board lists its cards in the order played, so a card's
 * index and the leading seat together tell who played it. The tests build on one another: which
 * card continues a trick, who holds it, and from that what the next player may do. The rest covers
 * refilling hands, trick points, turn times and the surrender delay.
 */
#include "rules/sevens/trick_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>

#include "system/tablanet_rules/short_cards.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using Rules::Sevens::AfterPlay;
using Rules::Sevens::TrickRules;
using RuleTests::C;
using RuleTests::Cs;

TEST(SevensPredicates, ValuablesAndContinuations) {
    for (const auto& card : Cs("AH TS"))
        EXPECT_TRUE(TrickRules::IsValuableCard(card));
    for (const auto& card : Cs("7C 8D 9H JS QC KD"))
        EXPECT_FALSE(TrickRules::IsValuableCard(card));

    const auto board = Cs("9H 8S");
    // Only the rank of the first card on the board counts, here the 9; a Seven continues whatever
    // was led.
    EXPECT_TRUE(TrickRules::IsContinuationCard(C("9C"), board));
    EXPECT_TRUE(TrickRules::IsContinuationCard(C("7D"), board));
    EXPECT_FALSE(TrickRules::IsContinuationCard(C("8C"), board));  // the rank of a later card
    // With an empty board there is no rank led, so only a Seven passes.
    EXPECT_TRUE(TrickRules::IsContinuationCard(C("7D"), {}));
    EXPECT_FALSE(TrickRules::IsContinuationCard(C("9D"), {}));
}

// The last continuation card decides the holder, and card i belongs to seat (first + i) mod
// players. For "9H 8S 9C 7D" led by seat 1 of 4, the 7D has index 3, so seat (1 + 3) mod 4 = 0
// holds.
TEST(SevensRoundWinner, Table) {
    const struct {
        const char* board;
        int first;
        int players;
        int holder;
    } cases[] = {
        {"AH KS QS JS", 2, 4, 2},  // nobody answered
        {"9H 8S 9C 7D", 1, 4, 0},  // a Seven counts as the rank led
        {"7H 9S 7C 9D", 0, 4, 2},  // a Seven led: only Sevens continue it
        {"7H 9S 9C 8D", 3, 4, 3},
        {"KH 7S", 0, 2, 1},
        {"KH 7S KD AC", 0, 2, 0},  // two players: decided after each pair
        {"KH 7S KD AC 8C 7H", 1, 2, 0},
        // Round the table again: the Seven, sixth card, is seat (3 + 5) mod 4.
        {"8H 9S TC JD 8S 7C QD AH", 3, 4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrickRules::GetRoundWinner(Cs(c.board), c.first, c.players),
                  std::optional<int>(c.holder))
            << c.board << " led by " << c.first;
    }
    // An empty board has no holder, while a leading seat outside 0 to players - 1, or no players
    // at all, throws.
    EXPECT_EQ(TrickRules::GetRoundWinner({}, 0, 4), std::nullopt);
    EXPECT_THROW(TrickRules::GetRoundWinner(Cs("8H"), 4, 4), std::invalid_argument);
    EXPECT_THROW(TrickRules::GetRoundWinner(Cs("8H"), 0, 0), std::invalid_argument);
}

// While the next seat is not the leader's, play simply goes on. Once the turn is back at the
// leader, the trick ends if the leader's team holds it; otherwise the leader may continue or
// surrender.
TEST(SevensAfterPlay, LeaderContinuesOnlyWhenTheOtherTeamHolds) {
    const struct {
        const char* board;
        int first, next, players;
        AfterPlay expected;
    } cases[] = {
        {"KH", 0, 1, 2, AfterPlay::Play},
        {"KH 7S", 0, 0, 2, AfterPlay::PlayOrSurrend},
        {"KH 8S", 0, 0, 2, AfterPlay::RoundEnd},
        {"KH 7S KD 8S", 0, 0, 2, AfterPlay::RoundEnd},       // the leader took it back
        {"9H 8S 7C 8D", 1, 1, 4, AfterPlay::RoundEnd},       // the leader's partner in seat 3
        {"9H 8S 9C 7D", 1, 1, 4, AfterPlay::PlayOrSurrend},  // seat 0 holds
        {"9H 7S 8C 8D", 1, 1, 4, AfterPlay::PlayOrSurrend},
        {"9H 7S 8C", 1, 0, 4, AfterPlay::Play},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrickRules::GetAfterPlay(Cs(c.board), c.first, c.next, c.players), c.expected)
            << c.board;
    }
}

// Each player gets the smaller of what the hand lacks to four and an equal share of the stock:
// with 2 cards for 2 empty hands that is min(4, 2 / 2) = 1.
TEST(SevensRefill, BackToFourWhileTheStockLasts) {
    const struct {
        int deck, leaderHand, players, expected;
    } cases[] = {
        {32, 0, 4, 4}, {32, 0, 2, 4}, {20, 1, 4, 3},
        {6, 1, 2, 3},  {4, 1, 4, 1},  // 4 left for 4 players who each need 3
        {2, 0, 2, 1},  {0, 3, 4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrickRules::CardsToDeal(c.deck, c.leaderHand, c.players), c.expected)
            << c.deck << " in stock, " << c.leaderHand << " in hand";
    }
}

TEST(SevensTrick, PointsAndLabel) {
    EXPECT_EQ(TrickRules::TrickPoints(Cs("AH TS 7C KD"), false), 2);
    EXPECT_EQ(TrickRules::TrickPoints(Cs("8H 9S"), true), 1);  // the last trick counts one more
    EXPECT_EQ(TrickRules::PileLabel(TrickRules::TrickPoints(Cs("8H 9S"), false)), "+0");
    EXPECT_EQ(TrickRules::PileLabel(3), "+3");
    // Both arguments must be zero for the last trick.
    EXPECT_TRUE(TrickRules::IsLastTrick(0, 0));
    EXPECT_FALSE(TrickRules::IsLastTrick(0, 4));
    EXPECT_FALSE(TrickRules::IsLastTrick(1, 0));
}

TEST(SevensTiming, TurnTimesAndHumanSurrenderDelay) {
    EXPECT_EQ(TrickRules::TurnTime(0), 10);
    EXPECT_EQ(TrickRules::TurnTime(1), 4);

    Utils::SubtractiveRandom rng(12345);
    EXPECT_EQ(TrickRules::HumanSurrenderDelay(false, 10, 1.5f, rng), 1.5f);
    // The set must match exactly, so 200 draws have to produce both delays and nothing else; the
    // fixed seed makes each run repeat the same draws.
    std::set<float> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(TrickRules::HumanSurrenderDelay(true, 4, 1.5f, rng));
    EXPECT_EQ(seen, (std::set<float>{2.0f, 3.0f}));
}

}  // namespace
