#include "rules/sevens/bot_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "system/tablanet_rules/short_cards.hpp"

namespace {

using Rules::Sevens::BotRules;
using RuleTests::At;
using RuleTests::Cs;

double NoDraw() {
    ADD_FAILURE() << "the generator was drawn";
    return 0.0;
}

std::string Chosen(const std::vector<RuleTests::Card>& hand, std::optional<size_t> choice) {
    return choice ? At(hand, {*choice}) : "none";
}

TEST(SevensBotLead, StartingCard) {
    const struct {
        const char* hand;
        const char* expected;
    } cases[] = {
        {"KH 9S KD 9C", "9S"},  // equal groups: the rank that first occurs latest
        {"KH AS 8C AD", "AS"}, {"7H AS 7C", "AS"},  // Sevens are left out
        {"9D 7H 7C 8S", "8S"}, {"7H 7S", "none"},
    };
    for (const auto& c : cases) {
        const auto hand = Cs(c.hand);
        EXPECT_EQ(Chosen(hand, BotRules::GetBotStartingCard(hand)), c.expected) << c.hand;
    }
}

TEST(SevensBotFollow, Table) {
    const struct {
        const char* hand;
        const char* board;
        int first, bot, players;
        const char* expected;
    } cases[] = {
        {"7H 7S 7C", "", 0, 0, 4, "7C"},       // leading with Sevens only: the last card
        {"9H KS 8C", "8H", 0, 1, 2, "8C"},     // the other side holds: the rank led
        {"9H 7S 8C", "KH", 0, 1, 2, "7S"},     // a Seven when the rank is missing
        {"9H KS AC", "8H", 0, 1, 2, "AC"},     // neither: the last card, valuable or not
        {"9H TS AC", "KH 8S", 0, 2, 4, "TS"},  // own team holds: the first valuable
        {"9H QS 8D", "KH 8S", 0, 2, 4, "8D"},  // own team holds, no valuable: the last card
        {"AS 9H", "KH 7S", 0, 3, 4, "AS"},     // the partner in seat 1 holds the trick
        {"KC 9H", "KH 7S KD", 0, 1, 2, "KC"},  // the leader took the trick back
    };
    for (const auto& c : cases) {
        const auto hand = Cs(c.hand);
        EXPECT_EQ(At(hand, {BotRules::GetBotPlay(hand, Cs(c.board), c.first, c.bot, c.players)}),
                  c.expected)
            << c.hand << " on " << c.board;
    }
    EXPECT_THROW(BotRules::GetBotPlay({}, Cs("KH"), 0, 1, 2), std::invalid_argument);
}

TEST(SevensBotLeader, ContinuesWithTheRankLedOrASevenOnADraw) {
    const auto withRank = Cs("9C 7S KD");
    EXPECT_EQ(Chosen(withRank, BotRules::GetBotLeaderMove(withRank, Cs("KH 8S"), NoDraw)), "KD");

    // Only a Seven: plays it when the draw is above one half, else gives up.
    const auto sevenOnly = Cs("9C 7S");
    const auto board = Cs("KH 7D");
    const struct {
        double draw;
        const char* expected;
    } draws[] = {{0.0, "none"}, {0.5, "none"}, {0.51, "7S"}, {0.99, "7S"}};
    for (const auto& d : draws) {
        EXPECT_EQ(
            Chosen(sevenOnly, BotRules::GetBotLeaderMove(sevenOnly, board, [&] { return d.draw; })),
            d.expected)
            << d.draw;
    }

    // A Seven led is continued with a Seven, without a draw.
    EXPECT_EQ(Chosen(sevenOnly, BotRules::GetBotLeaderMove(sevenOnly, Cs("7H 7D"), NoDraw)), "7S");
    // Nothing to continue with: gives up without a draw.
    const auto nothing = Cs("9C QS");
    EXPECT_EQ(Chosen(nothing, BotRules::GetBotLeaderMove(nothing, board, NoDraw)), "none");
}

}  // namespace
