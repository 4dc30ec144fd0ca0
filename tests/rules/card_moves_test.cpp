#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rules/games.hpp"

namespace {

using namespace Rules;

template <class P>
const Pile& PileOf(const P& p, PileRef ref) {
    switch (ref.kind) {
        case PileRef::Kind::Board:
            return p.board;
        case PileRef::Kind::Hand:
            return p.HandOf(ref.index);
        default:
            return p.deck;
    }
}

// Where every card lies: 0 deck, 1 board, 2 + seat a hand.
using Places = std::array<int, kFullDeck>;

int PlaceOf(PileRef ref) {
    return ref.kind == PileRef::Kind::Deck    ? 0
           : ref.kind == PileRef::Kind::Board ? 1
                                              : 2 + ref.index;
}

template <class P>
Places PlacesOf(const P& p) {
    Places places{};
    places.fill(-1);
    for (Card c : p.deck)
        places[c] = 0;
    for (Card c : p.board)
        places[c] = 1;
    for (int s = 0; s < p.players; ++s)
        for (Card c : p.HandOf(s))
            places[c] = 2 + s;
    return places;
}

// The moves of a transition, played from where the cards lay before, put every card where it
// lies after; each move takes its card from where it is.
template <class P>
::testing::AssertionResult MovesLeadFromTo(const P& before, const P& after,
                                           const CardMoves& moves) {
    Places places = PlacesOf(before);
    for (const CardMove& m : moves.All()) {
        if (places[m.card] != PlaceOf(m.from))
            return ::testing::AssertionFailure()
                   << CardName(m.card) << " moved from " << PileKey(m.from) << " where it is not";
        if (m.face != FaceIn(m.to))
            return ::testing::AssertionFailure() << CardName(m.card) << " with the wrong face";
        places[m.card] = PlaceOf(m.to);
    }
    if (places != PlacesOf(after))
        return ::testing::AssertionFailure() << "the moves do not lead to the new position";
    return ::testing::AssertionSuccess();
}

template <class G>
void CheckSelfPlay(int players, int seeds) {
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(std::string(G::kCode) + " " + std::to_string(players) + " seed " +
                     std::to_string(seed));
        auto p = G::Initial(players);
        BotContext bots(seed);
        int started = 0;
        for (int step = 0; step < 20000 && started <= 2; ++step) {
            if (G::Decides(p)) {
                G::ApplyInPlace(p, G::Bot(p, bots));
                continue;
            }
            started += G::Starts(p);
            const auto before = p;
            CardMoves moves;
            G::AdvanceMoving(p, G::Starts(p) ? bots.random.Next() : 0, moves);
            ASSERT_TRUE(MovesLeadFromTo(before, p, moves)) << "state " << before.state;
        }
    }
}

TEST(CardMoves, EveryTransitionsMovesLeadToItsPosition) {
    CheckSelfPlay<CrazyEightsGame>(2, 40);
    CheckSelfPlay<CrazyEightsGame>(4, 40);
    CheckSelfPlay<MaumauGame>(2, 40);
    CheckSelfPlay<MaumauGame>(4, 40);
}

Card C(const char* name) {
    return ParseCard(name);
}

// A deck whose first cards are these, the rest in order after them.
Pile DeckStartingWith(std::initializer_list<const char*> first) {
    Pile deck;
    for (const char* name : first)
        deck.PushBack(C(name));
    for (int card = 0; card < kFullDeck; ++card)
        if (!deck.Contains(static_cast<Card>(card)))
            deck.PushBack(static_cast<Card>(card));
    return deck;
}

TEST(CardMoves, AnEightTurnedUpIsShownOnTheBoardBeforeItGoesToTheLeader) {
    CrazyEights::Position p = CrazyEights::Initial(2);
    p.current = 1;
    p.state = static_cast<int>(CrazyEights::State::Shuffle);
    // Dealt without shuffling: the deal is what is checked.
    p.deck = DeckStartingWith({"1-6", "0-0"});
    CardMoves moves;
    Shedding::Deal(p, Cards::CardRank::Eight, &moves);
    ASSERT_GE(moves.Size(), 3u);
    EXPECT_EQ(moves[0], (CardMove{C("1-6"), PileRef::Deck(), PileRef::Board(), MoveStyle::Animated,
                                  Face::Up}));
    EXPECT_EQ(moves[1], (CardMove{C("1-6"), PileRef::Board(), PileRef::Hand(1), MoveStyle::Animated,
                                  Face::Holder}));
    EXPECT_EQ(moves[2].to, PileRef::Board());
    EXPECT_EQ(moves[3].to, PileRef::Hand(1)) << "the leader is dealt first";
    EXPECT_EQ(moves.Size(), 2u + 1u + 9u);
}

TEST(CardMoves, StylesOfADrawFromARecycledBoardAndOfTheEnd) {
    CrazyEights::Position p = CrazyEights::Initial(2);
    p.deck.Clear();
    for (const char* name : {"0-1", "0-2", "0-3"})
        p.board.PushBack(C(name));
    p.HandOf(0).PushBack(C("2-2"));
    p.state = static_cast<int>(CrazyEights::State::Taken);
    CardMoves moves;
    CrazyEights::AdvanceInPlace(p, 0, &moves);
    ASSERT_EQ(moves.Size(), 3u);
    EXPECT_EQ(moves[0].style, MoveStyle::Batch);
    EXPECT_EQ(moves[1].style, MoveStyle::Batch);
    EXPECT_EQ(moves[2], (CardMove{C("0-1"), PileRef::Deck(), PileRef::Hand(0), MoveStyle::Animated,
                                  Face::Holder}));

    p.state = static_cast<int>(CrazyEights::State::End);
    moves.Clear();
    CrazyEights::AdvanceInPlace(p, 0, &moves);
    ASSERT_EQ(moves.Size(), 3u) << "two cards of the winner's hand and the board's one";
    for (const CardMove& m : moves.All()) {
        EXPECT_EQ(m.style, MoveStyle::Instant);
        EXPECT_EQ(m.face, Face::Down);
    }
}

TEST(CardMoves, PileKeysAreTheRoomsKeys) {
    EXPECT_EQ(PileKey(PileRef::Deck()), "Deck");
    EXPECT_EQ(PileKey(PileRef::Board()), "Board");
    EXPECT_EQ(PileKey(PileRef::Hand(3)), "Hand3");
    EXPECT_EQ(PileKey(PileRef::Team(1)), "Pile1");
    EXPECT_EQ(PileKey(PileRef::Meld(4)), "Meld4");
}

}  // namespace
