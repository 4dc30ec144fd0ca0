#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/card_name.hpp"
#include "games/crazyeights/eights_memory.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"
#include "games/crazyeights/rules.hpp"

namespace {

using Cards::CardRank;
using Cards::CardSuit;
using Games::CrazyEights::Rules;

Rules::Face F(const std::string& name) {
    return Cards::CardName::Parse(name);
}

std::vector<Rules::Face> Faces(const std::vector<std::string>& names) {
    std::vector<Rules::Face> faces;
    for (const auto& n : names)
        faces.push_back(F(n));
    return faces;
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
        EXPECT_EQ(Rules::IsAcceptable(F(c.card), F(c.top), c.chosen), c.acceptable)
            << c.card << " on " << c.top;
}

TEST(CrazyEightsRules, BotLaysTheFirstCardThatIsNoEight) {
    EXPECT_EQ(Rules::BotCardIndex(Faces({"0-6", "2-6", "1-4", "1-9"})), 2u);
    EXPECT_EQ(Rules::BotCardIndex(Faces({"0-6", "2-6"})), 0u);
}

TEST(CrazyEightsRules, BotNamesTheSuitItHoldsMostTiesToTheFirstSeen) {
    // Eight of clubs and king of hearts: one each, the eight's own suit comes first.
    EXPECT_EQ(Rules::BotSuit(Faces({"0-6", "2-11"})), CardSuit::Club);
    // Eight of spades, two and four of hearts, king of clubs: hearts.
    EXPECT_EQ(Rules::BotSuit(Faces({"3-6", "2-0", "2-2", "0-11"})), CardSuit::Heart);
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
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::SuitsInBotOrder(Faces(c.hand)), c.order) << c.hand.size() << " cards";
        EXPECT_EQ(Rules::BotSuit(Faces(c.hand)), c.order.front());
    }
}

TEST(CrazyEightsEightsMemory, APositionMetAgainCountsRoundTheFourSuits) {
    Games::CrazyEights::EightsMemory memory;
    std::vector<int> visits;
    for (int i = 0; i < 6; ++i)
        visits.push_back(memory.Visit("p"));
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(memory.Visit("q"), 0) << "another position starts afresh";

    // Equal memories have equal digests, whatever the order of the visits; others differ.
    Games::CrazyEights::EightsMemory a, b;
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

// Deals names with the same rule the shuffle state uses on cards.
struct Dealt {
    std::vector<std::string> deck, board;
    std::vector<std::vector<std::string>> hands;
    std::vector<std::pair<std::string, int>> moves;
};

Dealt Deal(std::vector<std::string> deck, int players) {
    Dealt d;
    d.deck = std::move(deck);
    d.hands.resize(static_cast<size_t>(players));
    std::vector<std::vector<std::string>*> hands;
    for (auto& h : d.hands)
        hands.push_back(&h);
    d.moves = Rules::Deal(d.deck, d.board, hands,
                          [](const std::string& n) { return Rules::IsEight(F(n)); });
    return d;
}

TEST(CrazyEightsRules, EightsTurnedUpAtTheDealGoToTheLeader) {
    std::vector<std::string> deck = Games::CrazyEights::Props::GetSerializedDeck();
    // Two eights on top, then the two of clubs.
    std::erase(deck, "1-6");
    std::erase(deck, "3-6");
    deck.insert(deck.begin(), {"1-6", "3-6"});
    const Dealt d = Deal(deck, 2);

    EXPECT_EQ(d.board, (std::vector<std::string>{"0-0"}));
    EXPECT_EQ(d.hands[0], (std::vector<std::string>{"1-6", "3-6", "0-1", "0-2", "0-3"}));
    EXPECT_EQ(d.hands[1], (std::vector<std::string>{"0-4", "0-5", "0-6", "0-7", "0-8"}));
    EXPECT_EQ(d.deck.size(), 52u - 11u);
    // Each eight is shown on the board before it goes to the leader.
    ASSERT_GE(d.moves.size(), 5u);
    EXPECT_EQ(d.moves[0], (std::pair<std::string, int>{"1-6", Rules::ToBoard}));
    EXPECT_EQ(d.moves[1], (std::pair<std::string, int>{"1-6", 0}));
    EXPECT_EQ(d.moves[2], (std::pair<std::string, int>{"3-6", Rules::ToBoard}));
    EXPECT_EQ(d.moves[3], (std::pair<std::string, int>{"3-6", 0}));
    EXPECT_EQ(d.moves[4], (std::pair<std::string, int>{"0-0", Rules::ToBoard}));
}

TEST(CrazyEightsRules, AnEmptyDeckTakesTheBoardUnderItsTopCardOldestFirst) {
    std::vector<std::string> deck;
    std::vector<std::string> board = {"0-1", "0-2", "0-3", "0-4", "0-5"};
    const auto recycled = Rules::RecycleBoard(deck, board);
    EXPECT_EQ(recycled, (std::vector<std::string>{"0-1", "0-2", "0-3", "0-4"}));
    EXPECT_EQ(deck, recycled);  // the next draw takes the oldest
    EXPECT_EQ(board, (std::vector<std::string>{"0-5"}));

    // Nothing to do with cards in the deck, or with only the top card on the board.
    std::vector<std::string> some = {"1-1"};
    std::vector<std::string> two = {"0-1", "0-2"};
    EXPECT_TRUE(Rules::RecycleBoard(some, two).empty());
    std::vector<std::string> none;
    std::vector<std::string> one = {"0-1"};
    EXPECT_TRUE(Rules::RecycleBoard(none, one).empty());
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
