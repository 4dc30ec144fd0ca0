#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_name.hpp"
#include "games/maumau/props.hpp"
#include "games/maumau/rules.hpp"

namespace {

using Cards::CardSuit;
using Games::Maumau::Rules;
using Names = std::vector<std::string>;

Rules::Face F(const std::string& name) {
    return Cards::CardName::Parse(name);
}

std::vector<Rules::Face> Faces(const Names& names) {
    std::vector<Rules::Face> faces;
    for (const auto& n : names)
        faces.push_back(F(n));
    return faces;
}

TEST(MaumauRules, Playability) {
    struct Case {
        const char* card;
        const char* top;
        CardSuit chosen;
        bool pending;
        bool acceptable;
    };
    // Suits: 0 club, 1 diamond, 2 heart, 3 spade; ranks: 5 seven, 6 eight, 9 jack, 11 king.
    const Case cases[] = {
        {"2-3", "2-11", CardSuit::Club, false, true},   // suit
        {"0-11", "2-11", CardSuit::Club, false, true},  // rank
        {"0-3", "2-11", CardSuit::Club, false, false},  // neither
        {"1-9", "2-11", CardSuit::Club, false, true},   // a jack on anything
        {"3-2", "1-9", CardSuit::Spade, false, true},   // on a jack: the named suit
        {"0-9", "1-9", CardSuit::Spade, false, true},   // on a jack: another jack
        {"1-2", "1-9", CardSuit::Spade, false, false},  // the jack's own suit does not count
        {"1-5", "2-5", CardSuit::Club, true, true},     // sevens pending: a seven
        {"2-3", "2-5", CardSuit::Club, true, false},    // sevens pending: not the suit
        {"1-9", "2-5", CardSuit::Club, true, false},    // sevens pending: not even a jack
        {"2-3", "2-5", CardSuit::Club, false, true},    // after the penalty: the ordinary rule
        {"1-9", "2-5", CardSuit::Club, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::IsAcceptable(F(c.card), F(c.top), c.chosen, c.pending), c.acceptable)
            << c.card << " on " << c.top;
}

TEST(MaumauRules, SevensArePendingOnlyOnATopSevenBeforeThePenalty) {
    EXPECT_TRUE(Rules::SevensPending(F("2-5"), false, 1));
    EXPECT_FALSE(Rules::SevensPending(F("2-5"), true, 1));   // penalty taken this turn
    EXPECT_FALSE(Rules::SevensPending(F("2-5"), false, 0));  // answered before
    EXPECT_FALSE(Rules::SevensPending(F("2-6"), false, 2));  // not a seven on top
}

TEST(MaumauRules, BotLaysTheFirstCardThatIsNoJackAndNamesTheSuitHeldMost) {
    EXPECT_EQ(Rules::BotCardIndex(Faces({"1-9", "2-3", "2-4"})), 1u);
    EXPECT_EQ(Rules::BotCardIndex(Faces({"1-9", "3-9"})), 0u);
    // The jack of diamonds, the two and the five of spades on the king of hearts: only the
    // jack fits, and spades are held most.
    const auto hand = Faces({"1-9", "3-0", "3-3"});
    std::vector<Rules::Face> acceptable;
    for (auto card : hand)
        if (Rules::IsAcceptable(card, F("2-11"), CardSuit::Club, false))
            acceptable.push_back(card);
    ASSERT_EQ(acceptable.size(), 1u);
    EXPECT_TRUE(Rules::IsJack(acceptable[Rules::BotCardIndex(acceptable)]));
    EXPECT_EQ(Rules::BotSuit(hand), CardSuit::Spade);
    // A tie goes to the suit seen first.
    EXPECT_EQ(Rules::BotSuit(Faces({"1-9", "3-0"})), CardSuit::Diamond);
}

TEST(MaumauRules, RefillPutsTheCardUnderTheTopFirst) {
    Names deck = {"d"}, board = {"b0", "b1", "b2", "top"};
    const Names moved = Rules::Refill(deck, board);
    EXPECT_EQ(moved, (Names{"b0", "b1", "b2"}));
    EXPECT_EQ(deck, (Names{"b2", "b1", "b0", "d"}));
    EXPECT_EQ(board, (Names{"top"}));

    Names none = {};
    Names single = {"top"};
    EXPECT_TRUE(Rules::Refill(none, single).empty());
    EXPECT_EQ(single, (Names{"top"}));
}

TEST(MaumauRules, DrawTakesTheFrontAndRefillsTheDeckItEmptied) {
    struct Case {
        const char* what;
        Names deck, board;
        Names taken, deckAfter, boardAfter;
    };
    const Case cases[] = {
        {"plain", {"d0", "d1"}, {"b0", "top"}, {"d0"}, {"d1"}, {"b0", "top"}},
        {"the last card", {"d0"}, {"b0", "b1", "top"}, {"d0"}, {"b1", "b0"}, {"top"}},
        {"empty deck, board to refill", {}, {"b0", "b1", "top"}, {"b1"}, {"b0"}, {"top"}},
        {"the last card, board only its top", {"d0"}, {"top"}, {"d0"}, {}, {"top"}},
        {"nothing anywhere", {}, {"top"}, {}, {}, {"top"}},
    };
    for (const Case& c : cases) {
        Names deck = c.deck, board = c.board, hand = {"h"};
        const auto result = Rules::Draw(deck, board, hand);
        EXPECT_EQ(result.taken, c.taken) << c.what;
        EXPECT_EQ(deck, c.deckAfter) << c.what;
        EXPECT_EQ(board, c.boardAfter) << c.what;
        Names expectedHand = {"h"};
        expectedHand.insert(expectedHand.end(), c.taken.begin(), c.taken.end());
        EXPECT_EQ(hand, expectedHand) << c.what;
    }
}

TEST(MaumauRules, PenaltyTakesFromTheBackAfterRefillingAShortDeck) {
    struct Case {
        const char* what;
        int sevens;
        Names deck, board;
        Names taken, deckAfter, boardAfter;
    };
    const Case cases[] = {
        {"enough cards", 1, {"d0", "d1", "d2"}, {"b0", "top"}, {"d2", "d1"}, {"d0"}, {"b0", "top"}},
        // Four cards for two sevens with four in the deck: the board refills the front first,
        // then the four old deck cards come from the back.
        {"exactly four",
         2,
         {"d0", "d1", "d2", "d3"},
         {"b0", "b1", "top"},
         {"d3", "d2", "d1", "d0"},
         {"b1", "b0"},
         {"top"}},
        // More than there are: everything there is, nothing made up.
        {"too few", 3, {"d0"}, {"b0", "top"}, {"d0", "b0"}, {}, {"top"}},
        {"nothing to take", 1, {}, {"top"}, {}, {}, {"top"}},
    };
    for (const Case& c : cases) {
        Names deck = c.deck, board = c.board, hand;
        const auto result = Rules::Penalty(deck, board, hand, c.sevens);
        EXPECT_EQ(result.taken, c.taken) << c.what;
        EXPECT_EQ(hand, c.taken) << c.what;
        EXPECT_EQ(deck, c.deckAfter) << c.what;
        EXPECT_EQ(board, c.boardAfter) << c.what;
    }
}

TEST(MaumauProps, ANewRoomStartsClockwiseWithNothingPending) {
    const Net::PropertySet props = Games::Maumau::Props::Get();
    EXPECT_EQ(props.at("state"), Net::Value(0));
    EXPECT_EQ(props.at("taken"), Net::Value(false));
    EXPECT_EQ(props.at("clockwise"), Net::Value(true));
    EXPECT_EQ(props.at("sevens"), Net::Value(0));
    EXPECT_EQ(props.at("jackSuit"), Net::Value(0));
    const auto& deck = props.at("Deck").AsStrings();
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(deck.front(), "0-0");
    EXPECT_EQ(deck.back(), "3-12");
}

}  // namespace
