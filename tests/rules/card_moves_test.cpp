/*
 * Checks the lists of card moves that the rules produce while a game advances from one position to
 * the next. Self-play covers whole games: the position is copied, advanced, and the recorded moves
 * are replayed on a table of card places that must end up matching the new position. The remaining
 * tests build positions by hand and pin down what that replay does not look at, such as the order
 * of the moves, their style and the order of cards within a meld.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rules/games.hpp"

namespace {

using namespace Rules;

// Where every card lies: 0 deck, 1 board, 2 + seat a hand, kMeldPlace + number a meld.
using Places = std::array<int, kFullDeck>;
// With four players the hands take 2 to 5, so numbers from 10 up cannot clash with a hand.
constexpr int kMeldPlace = 10;

// Must number piles exactly as PlacesOf does, or correct moves would be reported as wrong.
// Whatever is not deck, board or meld counts as a hand, so a game with team piles needs numbers of
// its own here first.
int PlaceOf(PileRef ref) {
    switch (ref.kind) {
        case PileRef::Kind::Deck:
            return 0;
        case PileRef::Kind::Board:
            return 1;
        case PileRef::Kind::Meld:
            return kMeldPlace + ref.index;
        default:
            return 2 + ref.index;
    }
}

// Turns a position into one place number per card; -1 marks a card that lies in no pile. The
// requires test lets the same template serve positions that have no melds.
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
    if constexpr (requires { p.melds; })
        for (std::size_t m = 0; m < p.melds.size(); ++m)
            for (Card c : p.melds[m])
                places[c] = kMeldPlace + static_cast<int>(m);
    return places;
}

// The moves of a transition, played from where the cards lay before, put every card where it
// lies after; each move takes its card from where it is.
template <class P>
::testing::AssertionResult MovesLeadFromTo(const P& before, const P& after,
                                           const CardMoves& moves) {
    // The places are updated after each move, so a card may move twice in one list: an eight going
    // from deck to board to seat 1 passes through 0, 1 and 3, and each step is checked against the
    // last.
    Places places = PlacesOf(before);
    for (const CardMove& m : moves.All()) {
        if (places[m.card] != PlaceOf(m.from))
            return ::testing::AssertionFailure()
                   << CardName(m.card) << " moved from " << PileKey(m.from) << " where it is not";
        if (m.face != FaceIn(m.to))
            return ::testing::AssertionFailure() << CardName(m.card) << " with the wrong face";
        places[m.card] = PlaceOf(m.to);
    }
    // This catches a card that changed piles without a recorded move. Only the pile is compared,
    // not the order of cards inside it.
    if (places != PlacesOf(after))
        return ::testing::AssertionFailure() << "the moves do not lead to the new position";
    return ::testing::AssertionSuccess();
}

// Lets bots play and checks each transition between decisions; the bots' own moves are applied
// unchecked. The count of starts goes up before the transition is checked, so the loop covers two
// whole games and the start of a third, unless 20000 steps run out first.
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
            // A random number is drawn only for a transition that starts a game, so the other
            // transitions leave the bots' random sequence untouched.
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
    CheckSelfPlay<RemiGame>(2, 40);
    CheckSelfPlay<RemiGame>(4, 40);
}

// A Remi meld's cards go from the hand to their meld, the board's refill under its top card
// goes to the deck one by one, and the end gathers the melds too, at once.
TEST(CardMoves, RemiMeldsRefillsAndTheEnd) {
    Remi::Position p = RemiGame::Initial(2);
    p.deck.Clear();
    for (const char* name : {"0-2", "0-3", "0-4", "2-9"})
        p.HandOf(0).PushBack(ParseCard(name));
    for (const char* name : {"1-5", "1-6", "3-0"})
        p.board.PushBack(ParseCard(name));
    // Seat 1 gets every card not yet placed, so each card lies in exactly one pile and the full
    // deck can be counted at the end.
    for (int card = 0; card < kFullDeck; ++card)
        if (!p.HandOf(0).Contains(static_cast<Card>(card)) &&
            !p.board.Contains(static_cast<Card>(card)))
            p.HandOf(1).PushBack(static_cast<Card>(card));
    p.state = static_cast<int>(Remi::State::Play);

    // Apply only takes in the decision; the cards travel in AdvanceMoving below. The meld is given
    // as 4, 2, 3 to tell the two orders apart: the moves keep it, while the finished meld starts
    // with 0-2.
    Remi::Position played = Remi::Apply(p, {std::nullopt,
                                            Remi::Action::Meld,
                                            {ParseCard("0-4"), ParseCard("0-2"), ParseCard("0-3")},
                                            0});
    CardMoves moves;
    RemiGame::AdvanceMoving(played, 0, moves);
    ASSERT_EQ(moves.Size(), 3u);
    EXPECT_EQ(moves[0].card, ParseCard("0-4")) << "in the order played";
    for (const CardMove& move : moves.All()) {
        EXPECT_EQ(move.from, PileRef::Hand(0));
        EXPECT_EQ(move.to, PileRef::Meld(0));
        EXPECT_EQ(move.style, MoveStyle::Animated);
        EXPECT_EQ(move.face, Face::Up);
    }
    ASSERT_EQ(played.melds.size(), 1u);
    EXPECT_EQ(played.melds[0][0], ParseCard("0-2")) << "the meld lies in order";

    // The deck is empty: taking the board's top card refills it from the two under it.
    Remi::Position took = played;
    took.state = static_cast<int>(Remi::State::Took);
    took.current = 1;
    took.board.Clear();
    for (const char* name : {"1-5", "1-6", "3-0"})
        took.board.PushBack(ParseCard(name));
    // Seat 1 was given this card above, so it has to leave the hand before it is laid on the
    // board, or it would lie in two piles.
    took.HandOf(1).RemoveAt(took.HandOf(1).IndexOf(ParseCard("2-0")));
    took.board.PushBack(ParseCard("2-0"));
    took.tookCard = ParseCard("2-0");
    moves.Clear();
    RemiGame::AdvanceMoving(took, 0, moves);
    // The board was 1-5, 1-6, 3-0 with 2-0 on top. 2-0 goes to seat 1, 3-0 stays as the new top
    // card, and the two lowest go to the deck in order.
    ASSERT_EQ(moves.Size(), 3u);
    EXPECT_EQ(moves[0].to, PileRef::Hand(1));
    EXPECT_EQ(moves[1].card, ParseCard("1-5"));
    EXPECT_EQ(moves[2].card, ParseCard("1-6"));
    EXPECT_EQ(moves[2].to, PileRef::Deck());
    EXPECT_EQ(took.board.Size(), 1);

    Remi::Position end = played;
    end.state = static_cast<int>(Remi::State::End);
    moves.Clear();
    RemiGame::AdvanceMoving(end, 0, moves);
    // The last move is read by index next, which an empty list would not have.
    ASSERT_FALSE(moves.Empty());
    EXPECT_EQ(moves[moves.Size() - 1].from, PileRef::Meld(0));
    for (const CardMove& move : moves.All())
        EXPECT_EQ(move.style, MoveStyle::Instant);
    EXPECT_TRUE(end.melds.empty());
    EXPECT_EQ(end.deck.Size(), kFullDeck);
}

Card C(const char* name) {
    return ParseCard(name);
}

// A deck whose first cards are these, the rest in order after them.
Pile DeckStartingWith(std::initializer_list<const char*> first) {
    // The named cards come first and are skipped in the fill, so {"1-6", "0-0"} gives those two
    // and then the others in card order. A name must not be given twice.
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
    // Two moves for the eight, one for the card that stays on the board, and nine dealt, which
    // with the eight make ten cards in the two hands.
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
    // The deck is empty, so 0-1 and 0-2 first go from the board into it as a batch and 0-3 stays
    // on top. Then 0-1, the first card of the refilled deck, is drawn into the hand.
    CrazyEights::AdvanceInPlace(p, 0, &moves);
    ASSERT_EQ(moves.Size(), 3u);
    EXPECT_EQ(moves[0].style, MoveStyle::Batch);
    EXPECT_EQ(moves[1].style, MoveStyle::Batch);
    EXPECT_EQ(moves[2], (CardMove{C("0-1"), PileRef::Deck(), PileRef::Hand(0), MoveStyle::Animated,
                                  Face::Holder}));

    p.state = static_cast<int>(CrazyEights::State::End);
    moves.Clear();
    CrazyEights::AdvanceInPlace(p, 0, &moves);
    // 0-2 is still in the deck from the refill, so it needs no move.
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
    // A team's pile is keyed "Pile" in the room, unlike the name of its constructor.
    EXPECT_EQ(PileKey(PileRef::Team(1)), "Pile1");
    EXPECT_EQ(PileKey(PileRef::Meld(4)), "Meld4");
}

}  // namespace
