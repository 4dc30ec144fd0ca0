#include "rules/tablanet/bot_rules.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "system/tablanet_rules/short_cards.hpp"

namespace {

using Rules::Tablanet::BotRules;
using RuleTests::At;
using RuleTests::Cs;

// A draw that fails the test when the rule looks at it.
double NoDraw() {
    ADD_FAILURE() << "the generator was drawn";
    return 0.0;
}

TEST(TablanetBotGive, LowestOrdinaryCardAceAfterTenBeforeFaces) {
    const struct {
        const char* hand;
        const char* expected;
    } cases[] = {
        {"JS AH 9C", "9C"}, {"JS AH KD", "AH"},
        {"5H 5S 8C", "5H"},  // a tie goes to the first in hand order
        {"2C 3H TD", "3H"},  // the two counting cards stay in hand
        {"TD 2C", "2C"},     // only those two: the lower
        {"TD", "TD"},
    };
    for (const auto& c : cases) {
        const auto hand = Cs(c.hand);
        EXPECT_EQ(At(hand, {BotRules::GetBotGiveMove(hand)}), c.expected) << c.hand;
    }
    EXPECT_THROW(BotRules::GetBotGiveMove({}), std::invalid_argument);
}

TEST(TablanetBotTake, Choices) {
    const struct {
        const char* hand;
        const char* board;
        const char* card;   // "" when there is no capture
        const char* taken;  // in the order taken
    } cases[] = {
        // The Ten of Diamonds takes the single ten: 3 points against 2 for the other ten.
        {"TH TD", "TS", "TD", "TS"},
        // Points before cards: the king's 2 points beat two cards worth nothing.
        {"5C KH", "KS 2H 3H", "KH", "KS"},
        // Equal points: more cards win; every greedy group is taken, group by group.
        {"5D 9C", "9H 4S 5S", "9C", "4S 5S 9H"},
        {"5C", "5H 5S 2D 3C", "5C", "2D 3C 5H 5S"},
        // A board ace counted 11 under a queen.
        {"QH", "AS 2H", "QH", "2H AS"},
        // Matching a 2 prefers the Two of Clubs, a 10 the Ten of Diamonds.
        {"5S", "2H 3D 2C 3S", "5S", "2C 3D 2H 3S"},
        {"AC", "TH TD AH", "AC", "AH TD"},  // hand ace as 11: 1 + 10, 4 points
        // Full tie: the candidate met first.
        {"4H 6S", "4D 6D", "4H", "4D"},
        // Any capture beats giving, even one worth nothing.
        {"3H KC", "3D QS", "3H", "3D"},
        {"2H 3H", "KS QS", "", ""},
        {"5H", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto hand = Cs(c.hand);
        const auto board = Cs(c.board);
        const auto move = BotRules::GetBotTakeMove(hand, board);
        if (std::string(c.card).empty()) {
            EXPECT_FALSE(move.has_value()) << c.hand << " / " << c.board;
            continue;
        }
        ASSERT_TRUE(move.has_value()) << c.hand << " / " << c.board;
        EXPECT_EQ(At(hand, {move->handIndex}), c.card) << c.hand << " / " << c.board;
        EXPECT_EQ(At(board, move->boardIndices), c.taken) << c.hand << " / " << c.board;
    }
}

TEST(TablanetBotRandomGive, NeedsManyCardsAndALowDraw) {
    const struct {
        size_t hand, board;
        int turnTime;
        double draw;
        bool expected;
    } cases[] = {
        {3, 5, 20, 0.29, true},  // F(8) = 21 > 20
        {3, 5, 20, 0.30, false},
        {3, 4, 10, 0.0, true},   // F(7) = 13 > 10
        {6, 60, 20, 0.1, true},  // F(66) is past the int range: saturates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BotRules::IsRandomGive(c.hand, c.board, c.turnTime, [&] { return c.draw; }),
                  c.expected)
            << c.hand << "+" << c.board;
    }
    // Few cards: the draw is never looked at.
    EXPECT_FALSE(BotRules::IsRandomGive(3, 4, 20, NoDraw));  // F(7) = 13
    EXPECT_FALSE(BotRules::IsRandomGive(2, 4, 10, NoDraw));  // F(6) = 8
}

TEST(TablanetBotMove, RandomGiveThenCaptureThenGive) {
    const auto hand = Cs("7H 5C 2C TD");
    const auto board = Cs("5S 9D 3H 8C");  // 8 cards in all: F(8) = 21
    // The hurried give plays the first card although 5C could capture.
    auto move = BotRules::GetBotMove(hand, board, 20, [] { return 0.1; });
    EXPECT_FALSE(move.take.has_value());
    EXPECT_EQ(move.giveIndex, 0u);

    move = BotRules::GetBotMove(hand, board, 20, [] { return 0.9; });
    ASSERT_TRUE(move.take.has_value());
    EXPECT_EQ(At(hand, {move.take->handIndex}), "5C");

    // Only the two counting cards and nothing to take: the Two of Clubs is given.
    const auto pair = Cs("TD 2C");
    move = BotRules::GetBotMove(pair, Cs("KH"), 20, NoDraw);
    EXPECT_FALSE(move.take.has_value());
    EXPECT_EQ(At(pair, {move.giveIndex}), "2C");
}

}  // namespace
