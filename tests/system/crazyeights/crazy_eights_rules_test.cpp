#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"
#include "rules/crazyeights/position.hpp"
#include "rules/position_memory.hpp"
#include "rules/shedding/shedding.hpp"

namespace {

using Cards::CardRank;
using Cards::CardSuit;
using Rules::Card;
using Rules::Pile;

Card C(const std::string& name) {
    return Rules::ParseCard(name);
}

Pile PileOf(const std::vector<std::string>& names) {
    Pile pile;
    for (const auto& n : names)
        pile.PushBack(C(n));
    return pile;
}

std::vector<std::string> Names(const Pile& pile) {
    std::vector<std::string> names;
    for (Card card : pile)
        names.push_back(Rules::CardName(card));
    return names;
}

TEST(CrazyEightsRules, Playability) {
    struct Case {
        const char* card;
        const char* top;
        CardSuit chosen;
        bool acceptable;
    };
    // Suits: 0 club, 1 diamond, 2 heart, 3 spade; rank 6 is the eight, 11 the king.
    const Case cases[] = {
        {"2-11", "1-6", CardSuit::Heart, true},  // king of hearts on an eight, hearts named
        {"3-6", "1-6", CardSuit::Heart, true},   // another eight
        {"1-3", "1-6", CardSuit::Heart, false},  // the eight's own suit does not count
        {"0-6", "1-6", CardSuit::Heart, true},   {"2-3", "1-3", CardSuit::Club, true},  // same rank
        {"1-9", "1-3", CardSuit::Club, true},                                           // same suit
        {"0-9", "1-3", CardSuit::Club, false},    // chosen suit only matters on an eight
        {"3-6", "0-0", CardSuit::Diamond, true},  // an eight on anything
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::Shedding::IsAcceptable(C(c.card), C(c.top), c.chosen, CardRank::Eight),
                  c.acceptable)
            << c.card << " on " << c.top;
}

TEST(CrazyEightsRules, BotLaysTheFirstCardThatIsNoEight) {
    const Pile some = PileOf({"0-6", "2-6", "1-4", "1-9"});
    EXPECT_EQ(Rules::Shedding::BotCardIndex(some.begin(), some.Size(), CardRank::Eight), 2);
    const Pile eights = PileOf({"0-6", "2-6"});
    EXPECT_EQ(Rules::Shedding::BotCardIndex(eights.begin(), eights.Size(), CardRank::Eight), 0);
}

TEST(CrazyEightsRules, BotNamesTheSuitItHoldsMostTiesToTheFirstSeen) {
    // Eight of clubs and king of hearts: one each, the eight's own suit comes first.
    EXPECT_EQ(Rules::Shedding::BotSuits(PileOf({"0-6", "2-11"})).front(), CardSuit::Club);
    // Eight of spades, two and four of hearts, king of clubs: hearts.
    EXPECT_EQ(Rules::Shedding::BotSuits(PileOf({"3-6", "2-0", "2-2", "0-11"})).front(),
              CardSuit::Heart);
}

TEST(CrazyEightsRules, ABotsSuitsInOrderHeldByCountThenTheLackingOnesClubsFirst) {
    using S = CardSuit;
    struct Case {
        std::vector<std::string> hand;
        std::array<CardSuit, 4> order;
    };
    const Case cases[] = {
        {{"3-6", "2-0", "2-2", "0-11"}, {S::Heart, S::Spade, S::Club, S::Diamond}},
        {{"3-6", "1-0", "1-2", "3-11", "3-1"}, {S::Spade, S::Diamond, S::Club, S::Heart}},
        {{"2-6"}, {S::Heart, S::Club, S::Diamond, S::Spade}},
        {{}, {S::Club, S::Diamond, S::Heart, S::Spade}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::Shedding::BotSuits(PileOf(c.hand)), c.order) << c.hand.size() << " cards";
}

TEST(CrazyEightsEightsMemory, APositionMetAgainCountsRoundTheFourSuits) {
    Games::CrazyEights::Game game;
    Rules::PositionMemory& memory = game.EightsLaid;
    std::vector<int> visits;
    for (int i = 0; i < 6; ++i)
        visits.push_back(memory.Visit("p"));
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(memory.Visit("q"), 0) << "another position starts afresh";

    // Equal memories have equal digests, whatever the order of the visits; others differ.
    Rules::PositionMemory a(Cards::kSuitCount), b(Cards::kSuitCount);
    a.Visit("x");
    a.Visit("y");
    b.Visit("y");
    b.Visit("x");
    EXPECT_EQ(a.Digest(), b.Digest());
    b.Visit("x");
    EXPECT_NE(a.Digest(), b.Digest());
    for (int i = 0; i < 3; ++i)
        b.Visit("x");  // round the four suits: the same behaviour as a's again
    EXPECT_EQ(a.Digest(), b.Digest());
    a.Clear();
    EXPECT_EQ(a.Visit("x"), 0);
}

TEST(CrazyEightsRules, EightsTurnedUpAtTheDealGoToTheLeader) {
    Rules::Table table;
    std::vector<std::string> deck = Games::CrazyEights::Props::GetSerializedDeck();
    // Two eights on top, then the two of clubs.
    std::erase(deck, "1-6");
    std::erase(deck, "3-6");
    deck.insert(deck.begin(), {"1-6", "3-6"});
    table.deck = PileOf(deck);
    Rules::CardMoves moves;
    Rules::Shedding::Deal(table, CardRank::Eight, &moves);

    EXPECT_EQ(Names(table.board), (std::vector<std::string>{"0-0"}));
    EXPECT_EQ(Names(table.HandOf(0)),
              (std::vector<std::string>{"1-6", "3-6", "0-1", "0-2", "0-3"}));
    EXPECT_EQ(Names(table.HandOf(1)),
              (std::vector<std::string>{"0-4", "0-5", "0-6", "0-7", "0-8"}));
    EXPECT_EQ(table.deck.Size(), 52 - 11);
    // Each eight is shown on the board before it goes to the leader.
    using Rules::PileRef;
    ASSERT_GE(moves.Size(), 5u);
    const std::pair<std::string, PileRef> expected[] = {{"1-6", PileRef::Board()},
                                                        {"1-6", PileRef::Hand(0)},
                                                        {"3-6", PileRef::Board()},
                                                        {"3-6", PileRef::Hand(0)},
                                                        {"0-0", PileRef::Board()}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Rules::CardName(moves[i].card), expected[i].first) << i;
        EXPECT_EQ(moves[i].to, expected[i].second) << i;
    }
}

// A draw from the position with this deck and board, seat 0 on turn.
Rules::CrazyEights::Position Drawn(const std::vector<std::string>& deck,
                                   const std::vector<std::string>& board) {
    Rules::CrazyEights::Position p;
    p.deck = PileOf(deck);
    p.board = PileOf(board);
    p.state = static_cast<int>(Rules::CrazyEights::State::Taken);
    Rules::CrazyEights::AdvanceInPlace(p);
    return p;
}

TEST(CrazyEightsRules, AnEmptyDeckTakesTheBoardUnderItsTopCardOldestFirst) {
    const auto p = Drawn({}, {"0-1", "0-2", "0-3", "0-4", "0-5"});
    // The oldest is drawn, the others stay in the deck in the board's order.
    EXPECT_EQ(Names(p.HandOf(0)), (std::vector<std::string>{"0-1"}));
    EXPECT_EQ(Names(p.deck), (std::vector<std::string>{"0-2", "0-3", "0-4"}));
    EXPECT_EQ(Names(p.board), (std::vector<std::string>{"0-5"}));

    // Nothing recycled with cards in the deck, or with only the top card on the board.
    EXPECT_EQ(Names(Drawn({"1-1"}, {"0-1", "0-2"}).board),
              (std::vector<std::string>{"0-1", "0-2"}));
    const auto nothing = Drawn({}, {"0-1"});
    EXPECT_TRUE(nothing.HandOf(0).Empty());
    EXPECT_EQ(Names(nothing.board), (std::vector<std::string>{"0-1"}));
}

TEST(CrazyEightsProps, NewRoomHoldsTheOrderedDeckAndTheFirstState) {
    const Net::PropertySet props = Games::CrazyEights::Props::Get();
    EXPECT_EQ(props.at("step"), Net::Value(0));
    EXPECT_EQ(props.at("state"), Net::Value(0));
    EXPECT_EQ(props.at("current"), Net::Value(0));
    EXPECT_EQ(props.at("chosenSuit"), Net::Value(0));
    const auto& deck = props.at("Deck").AsStrings();
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(deck.front(), "0-0");
    EXPECT_EQ(deck[13], "1-0");
    EXPECT_EQ(deck.back(), "3-12");
}

TEST(CrazyEightsDispatch, ValuesOutsideTheEnumAndBadPayloadsAreErrors) {
    Games::CrazyEights::Game game;  // not in a scene: only the dispatch is used
    EXPECT_THROW(game.CreateState(9, {}), std::out_of_range);
    EXPECT_THROW(game.CreateState(-1, {}), std::out_of_range);
    EXPECT_THROW(game.CreateState(1, {}), std::invalid_argument);  // Shuffle without "seed"
    EXPECT_THROW(game.CreateState(4, {{"dropCard", "0-6"}, {"chosenSuit", 7}}), std::out_of_range);
    EXPECT_NE(game.CreateState(3, {{"dropCard", "0-6"}}), nullptr);
    EXPECT_NE(game.CreateState(8, {}), nullptr);
}

}  // namespace
