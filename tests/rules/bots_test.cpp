#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rules/games.hpp"

namespace {

using namespace Rules;
using Cards::CardSuit;
using Names = std::vector<std::string>;

Pile PileOf(const Names& names) {
    Pile pile;
    for (const auto& name : names)
        pile.PushBack(ParseCard(name));
    return pile;
}

TEST(Bots, SuitsInTheOrderABotNamesThem) {
    using Order = std::array<CardSuit, 4>;
    const struct {
        Names hand;
        Order order;
    } cases[] = {
        // Most held first; a tie goes to the suit met first; the suits lacking, clubs to spades.
        {{"2-0", "3-1", "2-2", "3-3", "1-4"},
         {CardSuit::Heart, CardSuit::Spade, CardSuit::Diamond, CardSuit::Club}},
        {{"3-11"}, {CardSuit::Spade, CardSuit::Club, CardSuit::Diamond, CardSuit::Heart}},
        {{}, {CardSuit::Club, CardSuit::Diamond, CardSuit::Heart, CardSuit::Spade}},
        {{"1-6", "0-0", "0-1"},
         {CardSuit::Club, CardSuit::Diamond, CardSuit::Heart, CardSuit::Spade}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shedding::BotSuits(PileOf(c.hand)), c.order);
}

TEST(Bots, CrazyEightsBotNamesTheNextSuitWhenAPositionComesBack) {
    // Only the eight of clubs fits on the ace of spades. The bot holds hearts most, then clubs
    // (met before diamonds), then diamonds, and lacks spades.
    auto p = CrazyEights::FromRoom({{"state", 2},
                                    {"current", 1},
                                    {"Board", Names{"3-12"}},
                                    {"Hand1", Names{"0-6", "2-0", "2-1", "1-2"}}},
                                   2);
    PositionMemory memory;
    std::vector<CardSuit> named;
    for (int i = 0; i < 5; ++i) {
        const auto move = CrazyEights::Bot(p, memory);
        ASSERT_EQ(move.kind, CrazyEights::MoveKind::DropEight);
        ASSERT_EQ(move.card, ParseCard("0-6"));
        named.push_back(move.suit);
    }
    EXPECT_EQ(named, (std::vector<CardSuit>{CardSuit::Heart, CardSuit::Club, CardSuit::Diamond,
                                            CardSuit::Spade, CardSuit::Heart}));

    // Another position (another suit named before) starts again with the suit held most.
    p.chosenSuit = CardSuit::Diamond;
    EXPECT_EQ(CrazyEights::Bot(p, memory).suit, CardSuit::Heart);
    // A plain card that fits goes before the eight.
    p.HandOf(1).PushBack(ParseCard("3-4"));
    EXPECT_EQ(CrazyEights::Bot(p, memory).card, ParseCard("3-4"));
}

TEST(Bots, MaumauBotAnswersSevensOrTakesThePenalty) {
    const RoomProperties pending{{"state", 2},
                                 {"current", 0},
                                 {"sevens", 2},
                                 {"Board", Names{"2-5"}},
                                 {"Hand0", Names{"2-9", "1-5", "0-5"}},
                                 {"Deck", Names{"0-0"}}};
    EXPECT_EQ(Maumau::Bot(MaumauGame::FromRoom(pending, 2)),
              (Maumau::Move{Maumau::MoveKind::Drop, ParseCard("1-5")}));

    RoomProperties none = pending;
    none["Hand0"] = Names{"2-9", "0-3"};
    EXPECT_EQ(Maumau::Bot(MaumauGame::FromRoom(none, 2)).kind, Maumau::MoveKind::Surrend);
    // Once the penalty is taken the seven no longer binds: the jack of hearts is laid.
    none["taken"] = true;
    EXPECT_EQ(Maumau::Bot(MaumauGame::FromRoom(none, 2)).kind, Maumau::MoveKind::DropJack);
}

}  // namespace
