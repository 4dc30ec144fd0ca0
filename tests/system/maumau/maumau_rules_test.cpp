#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/maumau/props.hpp"
#include "rules/maumau/position.hpp"

namespace {

using Cards::CardSuit;
using Names = std::vector<std::string>;
using Rules::Card;
using Rules::Pile;
using Rules::Maumau::Position;
using Rules::Maumau::State;

Card C(const std::string& name) {
    return Rules::ParseCard(name);
}

Pile PileOf(const Names& names) {
    Pile pile;
    for (const auto& n : names)
        pile.PushBack(C(n));
    return pile;
}

Names NamesOf(const Pile& pile) {
    Names names;
    for (Card card : pile)
        names.push_back(Rules::CardName(card));
    return names;
}

// Seat 0 on turn in Play, holding `hand`, with `top` on the board.
Position OnTurn(const Names& hand, const std::string& top, CardSuit named, int sevens,
                bool taken = false) {
    Position p = Rules::Maumau::Initial(2);
    p.deck.Clear();
    p.state = static_cast<int>(State::Play);
    p.HandOf(0) = PileOf(hand);
    p.board = PileOf({top});
    p.jackSuit = named;
    p.sevens = sevens;
    p.taken = taken;
    return p;
}

bool Acceptable(const std::string& card, const std::string& top, CardSuit named, bool pending) {
    const Position p = OnTurn({card}, top, named, pending ? 1 : 0, !pending);
    for (const auto& move : Rules::Maumau::Legal(p))
        if ((move.kind == Rules::Maumau::MoveKind::Drop ||
             move.kind == Rules::Maumau::MoveKind::DropJack) &&
            move.card == C(card))
            return true;
    return false;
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
        EXPECT_EQ(Acceptable(c.card, c.top, c.chosen, c.pending), c.acceptable)
            << c.card << " on " << c.top;
}

TEST(MaumauRules, SevensArePendingOnlyOnATopSevenBeforeThePenalty) {
    EXPECT_TRUE(OnTurn({}, "2-5", CardSuit::Club, 1).SevensPending());
    EXPECT_FALSE(OnTurn({}, "2-5", CardSuit::Club, 1, true).SevensPending());  // penalty taken
    EXPECT_FALSE(OnTurn({}, "2-5", CardSuit::Club, 0).SevensPending());        // answered before
    EXPECT_FALSE(OnTurn({}, "2-6", CardSuit::Club, 2).SevensPending());        // not a seven on top
}

TEST(MaumauRules, BotLaysTheFirstCardThatIsNoJackAndNamesTheSuitHeldMost) {
    using Rules::Maumau::MoveKind;
    const auto bot = [](const Names& hand, const std::string& top) {
        return Rules::Maumau::Bot(OnTurn(hand, top, CardSuit::Club, 0));
    };
    EXPECT_EQ(bot({"1-9", "2-3", "2-4"}, "2-11").card, C("2-3"));
    EXPECT_EQ(bot({"1-9", "3-9"}, "2-11").card, C("1-9"));
    // The jack of diamonds, the two and the five of spades on the king of hearts: only the
    // jack fits, and spades are held most.
    const auto jack = bot({"1-9", "3-0", "3-3"}, "2-11");
    EXPECT_EQ(jack.kind, MoveKind::DropJack);
    EXPECT_EQ(jack.card, C("1-9"));
    EXPECT_EQ(jack.suit, CardSuit::Spade);
    // A tie goes to the suit seen first.
    EXPECT_EQ(bot({"1-9", "3-0"}, "2-11").suit, CardSuit::Diamond);
}

// Seat 0 draws (or takes the penalty of `sevens`) from this deck and board.
Position Taking(State state, const Names& deck, const Names& board, int sevens = 0) {
    Position p = Rules::Maumau::Initial(2);
    p.deck = PileOf(deck);
    p.board = PileOf(board);
    p.sevens = sevens;
    p.state = static_cast<int>(state);
    Rules::Maumau::AdvanceInPlace(p);
    return p;
}

TEST(MaumauRules, RefillPutsTheCardUnderTheTopFirst) {
    // The last deck card drawn: the board under its top refills the deck at once.
    const Position p = Taking(State::Taken, {"0-0"}, {"1-0", "1-1", "1-2", "2-0"});
    EXPECT_EQ(NamesOf(p.deck), (Names{"1-2", "1-1", "1-0"}));
    EXPECT_EQ(NamesOf(p.board), (Names{"2-0"}));
    EXPECT_EQ(NamesOf(Taking(State::Taken, {"0-0"}, {"2-0"}).board), (Names{"2-0"}));
}

TEST(MaumauRules, DrawTakesTheFrontAndRefillsTheDeckItEmptied) {
    struct Case {
        const char* what;
        Names deck, board;
        Names taken, deckAfter, boardAfter;
    };
    const Case cases[] = {
        {"plain", {"0-0", "0-1"}, {"1-0", "2-0"}, {"0-0"}, {"0-1"}, {"1-0", "2-0"}},
        {"the last card", {"0-0"}, {"1-0", "1-1", "2-0"}, {"0-0"}, {"1-1", "1-0"}, {"2-0"}},
        {"empty deck, board to refill", {}, {"1-0", "1-1", "2-0"}, {"1-1"}, {"1-0"}, {"2-0"}},
        {"the last card, board only its top", {"0-0"}, {"2-0"}, {"0-0"}, {}, {"2-0"}},
        {"nothing anywhere", {}, {"2-0"}, {}, {}, {"2-0"}},
    };
    for (const Case& c : cases) {
        const Position p = Taking(State::Taken, c.deck, c.board);
        EXPECT_EQ(NamesOf(p.HandOf(0)), c.taken) << c.what;
        EXPECT_EQ(NamesOf(p.deck), c.deckAfter) << c.what;
        EXPECT_EQ(NamesOf(p.board), c.boardAfter) << c.what;
        EXPECT_TRUE(p.taken) << c.what;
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
        {"enough cards",
         1,
         {"0-0", "0-1", "0-2"},
         {"1-0", "2-5"},
         {"0-2", "0-1"},
         {"0-0"},
         {"1-0", "2-5"}},
        // Four cards for two sevens with four in the deck: the board refills the front first,
        // then the four old deck cards come from the back.
        {"exactly four",
         2,
         {"0-0", "0-1", "0-2", "0-3"},
         {"1-0", "1-1", "2-5"},
         {"0-3", "0-2", "0-1", "0-0"},
         {"1-1", "1-0"},
         {"2-5"}},
        // More than there are: everything there is, nothing made up.
        {"too few", 3, {"0-0"}, {"1-0", "2-5"}, {"0-0", "1-0"}, {}, {"2-5"}},
        {"nothing to take", 1, {}, {"2-5"}, {}, {}, {"2-5"}},
    };
    for (const Case& c : cases) {
        const Position p = Taking(State::Surrended, c.deck, c.board, c.sevens);
        EXPECT_EQ(NamesOf(p.HandOf(0)), c.taken) << c.what;
        EXPECT_EQ(NamesOf(p.deck), c.deckAfter) << c.what;
        EXPECT_EQ(NamesOf(p.board), c.boardAfter) << c.what;
        EXPECT_EQ(p.sevens, 0) << c.what;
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
