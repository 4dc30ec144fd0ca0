#include "rules/sevens/game_end_rules.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "cards/card_name.hpp"
#include "cards/deck.hpp"
#include "system/tablanet_rules/short_cards.hpp"

namespace {

using Rules::Sevens::GameEndRules;
using Rules::Sevens::RuleCard;
using Rules::Sevens::TeamWon;
using Rules::Sevens::TrickRules;
using Rules::Sevens::WonType;
using Piles = std::vector<std::vector<RuleCard>>;

// The 32 cards dealt out: `valuablesFirst` of the 8 Aces and Tens and `cardsFirst` cards in
// all go to the first team, the rest to the second.
Piles Split(int valuablesFirst, int cardsFirst) {
    Piles piles(2);
    int valuables = 0;
    int others = 0;
    const int othersFirst = cardsFirst - valuablesFirst;
    for (const auto& name : Cards::Deck::Serialized32()) {
        const auto card = Cards::CardName::Parse(name);
        const bool first = TrickRules::IsValuableCard(card) ? valuables++ < valuablesFirst
                                                            : others++ < othersFirst;
        piles[first ? 0 : 1].push_back(card);
    }
    return piles;
}

TEST(SevensGameEnd, WinnerAndKind) {
    const struct {
        int valuablesFirst, cardsFirst, lastSeat;
        TeamWon found;   // GetTeamWonAndType
        TeamWon winner;  // after the last trick decides an even split
    } cases[] = {
        // 4 to 4: the team of the last trick's taker.
        {4, 16, 3, {std::nullopt, WonType::MostOfValuables}, {1, WonType::MostOfValuables}},
        {4, 16, 0, {std::nullopt, WonType::MostOfValuables}, {0, WonType::MostOfValuables}},
        // 5 to 3: the five, whoever took the last trick, with fewer cards too.
        {5, 10, 1, {0, WonType::MostOfValuables}, {0, WonType::MostOfValuables}},
        {3, 20, 0, {1, WonType::MostOfValuables}, {1, WonType::MostOfValuables}},
        {8, 20, 1, {0, WonType::AllValuables}, {0, WonType::AllValuables}},
        {0, 4, 0, {1, WonType::AllValuables}, {1, WonType::AllValuables}},
        {8, 32, 1, {0, WonType::AllCards}, {0, WonType::AllCards}},
        {0, 0, 0, {1, WonType::AllCards}, {1, WonType::AllCards}},
    };
    for (const auto& c : cases) {
        const auto piles = Split(c.valuablesFirst, c.cardsFirst);
        EXPECT_EQ(GameEndRules::GetTeamWonAndType(piles), c.found)
            << c.valuablesFirst << " valuables, " << c.cardsFirst << " cards";
        EXPECT_EQ(GameEndRules::GetWinner(piles, c.lastSeat), c.winner)
            << c.valuablesFirst << " valuables, " << c.cardsFirst << " cards";
    }
}

TEST(SevensGameEnd, BothPartnersScoreAndTheLowerSeatLeads) {
    EXPECT_EQ(GameEndRules::GetSeatPoints(1, 4), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(GameEndRules::GetSeatPoints(0, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(GameEndRules::GetNextLeader(1, 4), 1);
    EXPECT_EQ(GameEndRules::GetNextLeader(0, 2), 0);
    EXPECT_THROW(GameEndRules::GetNextLeader(1, 1), std::invalid_argument);
}

}  // namespace
