/*
 * Checks the Remi rules at two levels. The Melds functions are fed bare card faces and asked which
 * groups are sets or runs, what may be laid off and whose hand counts lowest. The Remi functions
 * are fed small hand-written rooms that FromRoom turns into positions. There a move goes through
 * Apply, then AdvanceInPlace runs the transition it leads to, and the tests look at the state, the
 * seat on turn and the piles that come out. The deck-out tests also compare positions before and
 * after a step through Writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/remi/rules/melds.hpp"
#include "rules/games.hpp"

namespace {

using namespace Rules;
using Games::Remi::MeldCard;
using Games::Remi::Melds;
using Names = std::vector<std::string>;

// "s-r": suit 0 clubs .. 3 spades, rank 0 two .. 12 ace.
std::vector<MeldCard> Faces(const Names& names) {
    // The faces keep the order of the names. MeldsIn answers with positions in the hand, so its
    // test relies on this.
    std::vector<MeldCard> faces;
    for (const std::string& name : names)
        faces.push_back(FaceOf(ParseCard(name)));
    return faces;
}

// One group of cards put to AsMeld. For an invalid group arranged stays empty and is not compared.
struct MeldCase {
    const char* what;
    Names cards;
    bool valid;
    Names arranged;  // the table order when valid
};

TEST(RemiMelds, SetsAndRuns) {
    // The ace has the highest rank number, 12, but in a run it counts only below the two: 12, 0, 1
    // is a run with the ace first, while 10, 11, 12 is refused although its numbers follow each
    // other.
    const std::vector<MeldCase> cases{
        {"a set of three", {"0-5", "2-5", "3-5"}, true, {"0-5", "2-5", "3-5"}},
        {"a set of four", {"0-9", "1-9", "2-9", "3-9"}, true, {"0-9", "1-9", "2-9", "3-9"}},
        {"two cards", {"0-5", "1-5"}, false, {}},
        {"mixed ranks and suits", {"0-5", "1-5", "1-6"}, false, {}},
        {"a run given out of order", {"1-7", "1-5", "1-6"}, true, {"1-5", "1-6", "1-7"}},
        {"a run with a gap", {"1-4", "1-5", "1-7"}, false, {}},
        {"a run of two suits", {"1-4", "1-5", "2-6"}, false, {}},
        {"ace low: A 2 3", {"2-12", "2-0", "2-1"}, true, {"2-12", "2-0", "2-1"}},
        {"ace high is no run: Q K A", {"2-10", "2-11", "2-12"}, false, {}},
        {"no wrap: K A 2", {"2-11", "2-12", "2-0"}, false, {}},
        {"a long run",
         {"3-3", "3-4", "3-5", "3-6", "3-7"},
         true,
         {"3-3", "3-4", "3-5", "3-6", "3-7"}},
    };
    for (const auto& c : cases) {
        const auto meld = Melds::AsMeld(Faces(c.cards));
        EXPECT_EQ(meld.has_value(), c.valid) << c.what;
        // The expectation above does not stop the test, so a valid case that AsMeld refuses still
        // arrives here and must not be dereferenced.
        if (meld && c.valid) {
            EXPECT_EQ(*meld, Faces(c.arranged)) << c.what;
        }
    }
}

// Only whether the card fits is checked, not the order of the grown meld. A run takes a card at
// either end, so 5, 6, 7 accepts 4 and 8 but not 9, and the ace again joins only below a two.
TEST(RemiMelds, LayOffs) {
    struct Case {
        const char* what;
        Names meld;
        const char* card;
        bool fits;
    };
    const std::vector<Case> cases{
        {"a fourth card on a set", {"0-5", "1-5", "2-5"}, "3-5", true},
        {"another rank on a set", {"0-5", "1-5", "2-5"}, "3-6", false},
        {"the low end of a run", {"1-5", "1-6", "1-7"}, "1-4", true},
        {"the high end of a run", {"1-5", "1-6", "1-7"}, "1-8", true},
        {"a gap from a run", {"1-5", "1-6", "1-7"}, "1-9", false},
        {"another suit on a run", {"1-5", "1-6", "1-7"}, "2-8", false},
        {"an ace below a two", {"0-0", "0-1", "0-2"}, "0-12", true},
        {"an ace above a king", {"0-9", "0-10", "0-11"}, "0-12", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Melds::LayOff(Faces(c.meld), FaceOf(ParseCard(c.card))).has_value(), c.fits)
            << c.what;
}

// MeldsIn returns indices into the hand, not cards: 1, 2, 3, 4 stand for 1-2 to 1-5. The three
// cards of rank 5, at indices 0, 4 and 5, form a set that shares index 4 with this run, so melds
// in the list may overlap. Only sizes are compared, which leaves the order among melds of equal
// size open.
TEST(RemiMelds, MeldsInAHandComeLargestFirst) {
    const auto hand = Faces({"0-5", "1-2", "1-3", "1-4", "1-5", "2-5", "3-9"});
    const auto melds = Melds::MeldsIn(hand);
    ASSERT_FALSE(melds.empty());
    EXPECT_EQ(melds.front(), (std::vector<int>{1, 2, 3, 4}));  // the four-card run
    for (std::size_t i = 1; i < melds.size(); ++i)
        EXPECT_GE(melds[i - 1].size(), melds[i].size());
}

// A room in Play for seat 0 of two.
RoomProperties PlayRoom(const Names& hand, const Names& melds0, const std::string& boardCard,
                        const Names& board = {"3-0"}) {
    // State 4 is Play, and boardCard names the card the player took from the board this turn. Seat
    // 1, the deck and the default board hold 3-12, 3-8 and 3-0, so hands and melds passed in
    // should not name these again, or a card would lie in two piles.
    RoomProperties room{{"state", 4},           {"current", 0},           {"step", 9},
                        {"Hand0", hand},        {"Hand1", Names{"3-12"}}, {"Board", board},
                        {"Deck", Names{"3-8"}}, {"boardCard", boardCard}};
    // The key is left out when there is no meld, so such a room has no Meld0 at all instead of an
    // empty one.
    if (!melds0.empty())
        room["Meld0"] = melds0;
    return room;
}

// The play applied and its Played transition run.
Remi::Position Play(const RoomProperties& room, const Remi::Move& move) {
    Remi::Position p = Remi::Apply(Remi::FromRoom(room, 2), move);
    Remi::AdvanceInPlace(p);
    return p;
}

Card C(const char* name) {
    return ParseCard(name);
}

TEST(RemiPlay, GoingOutByMeldLayOffOrDiscardEndsTheGame) {
    using Remi::Action;
    // The three threes are the whole hand, so laying them down ends the game without a discard. In
    // a Move the last number is the index of the meld on the table: 0 for the first one laid, and
    // -1 for a discard, which touches none.
    const auto byMeld = Play(PlayRoom({"0-1", "1-1", "2-1"}, {}, ""),
                             {std::nullopt, Action::Meld, {C("0-1"), C("1-1"), C("2-1")}, 0});
    EXPECT_EQ(byMeld.GetState(), Remi::State::End);
    EXPECT_EQ(byMeld.melds.size(), 1u);

    // 0-8 continues the run 0-5, 0-6, 0-7 at its high end, so it must become the last card of that
    // pile.
    const auto byLayOff =
        Play(PlayRoom({"0-8"}, {"0-5", "0-6", "0-7"}, ""), {C("0-8"), Action::LayOff, {}, 0});
    EXPECT_EQ(byLayOff.GetState(), Remi::State::End);
    EXPECT_EQ(byLayOff.melds[0].Back(), C("0-8"));

    const auto byDiscard = Play(PlayRoom({"2-7"}, {}, ""), {C("2-7"), Action::Discard, {}, -1});
    EXPECT_EQ(byDiscard.GetState(), Remi::State::End);
    EXPECT_EQ(byDiscard.current, 0);  // the winner stays on turn for End

    // End gathers the melds into the deck and the winner scores.
    auto end = byMeld;
    Remi::AdvanceInPlace(end);
    EXPECT_EQ(end.GetState(), Remi::State::Start);
    EXPECT_EQ(end.points[0], 1);
    // Every card of the room comes back: 3 melded, 1 on the board, 1 in the deck and 1 in the hand
    // of seat 1 make 6.
    EXPECT_EQ(end.deck.Size(), 6);
    EXPECT_TRUE(end.melds.empty());
}

TEST(RemiPlay, AMeldOrLayOffKeepsThePlayerOnTurnAndADiscardPassesIt) {
    using Remi::Action;
    // 3-7 stays in the hand after the meld. Without such a spare card the meld would go out and
    // lead to End instead of back to Play.
    const auto meld = Play(PlayRoom({"0-1", "1-1", "2-1", "3-7"}, {}, ""),
                           {std::nullopt, Action::Meld, {C("0-1"), C("1-1"), C("2-1")}, 0});
    EXPECT_EQ(meld.GetState(), Remi::State::Play);
    EXPECT_EQ(meld.current, 0);
    const auto discard =
        Play(PlayRoom({"0-1", "3-7"}, {}, ""), {C("3-7"), Action::Discard, {}, -1});
    EXPECT_EQ(discard.GetState(), Remi::State::Take);
    EXPECT_EQ(discard.current, 1);
    EXPECT_EQ(discard.board.Back(), C("3-7"));
}

TEST(RemiPlay, TheCardTakenFromTheBoardIsNotDiscardable) {
    using Remi::Action;
    const auto p = Remi::FromRoom(PlayRoom({"0-1", "2-9", "1-4"}, {}, "2-9"), 2);
    EXPECT_FALSE(Remi::IsLegal(p, {C("2-9"), Action::Discard, {}, -1}));
    EXPECT_TRUE(Remi::IsLegal(p, {C("0-1"), Action::Discard, {}, -1}));
    // Nor may a meld leave that card alone in the hand.
    const auto q = Remi::FromRoom(PlayRoom({"0-1", "1-1", "2-1", "2-9"}, {}, "2-9"), 2);
    // The set itself is valid. It is refused because 2-9 would be the only card left, and that
    // card may not be discarded this turn.
    EXPECT_FALSE(Remi::IsLegal(q, {std::nullopt, Action::Meld, {C("0-1"), C("1-1"), C("2-1")}, 0}));
    // Asked many times, so that a bot whose choice varied from call to call would be caught as
    // well.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(Remi::Bot(p).card, C("2-9"));
    EXPECT_NE(Remi::Bot(q).action, Action::Meld);
}

TEST(RemiPlay, AnInvalidMeldOrLayOffIsRefused) {
    using Remi::Action;
    // One meld is on the table, so a new meld would get index 1, while the lay-offs below aim at
    // index 0.
    const auto p =
        Remi::FromRoom(PlayRoom({"0-1", "1-2", "2-1", "3-3"}, {"0-5", "0-6", "0-7"}, ""), 2);
    // The ranks 1, 2, 1 make no set and the three suits make no run.
    EXPECT_FALSE(Remi::IsLegal(p, {std::nullopt, Action::Meld, {C("0-1"), C("1-2"), C("2-1")}, 1}));
    EXPECT_FALSE(Remi::IsLegal(p, {C("3-3"), Action::LayOff, {}, 0}));
    EXPECT_FALSE(Remi::IsLegal(p, {C("0-8"), Action::LayOff, {}, 0}));  // not in the hand
    // Apply checks the move itself and throws, so a caller that skips IsLegal does not get a
    // position from an illegal move.
    EXPECT_THROW(Remi::Apply(p, {C("3-3"), Action::LayOff, {}, 0}), RoomError);
}

TEST(RemiBot, MeldsLargestFirstThenLaysOffThenDiscardsItsLeastUsefulCard) {
    using Remi::Action;
    // A four-card run beats the set of fives it shares a card with.
    const auto run = Remi::Bot(
        Remi::FromRoom(PlayRoom({"0-5", "1-2", "1-3", "1-4", "1-5", "2-5", "3-9"}, {}, ""), 2));
    EXPECT_EQ(run.action, Action::Meld);
    EXPECT_EQ(run.cards.size(), 4u);

    // The two cards in hand make no meld, so the lay-off comes next: 0-8 follows 0-7, while 3-2
    // fits nowhere.
    const auto layOff =
        Remi::Bot(Remi::FromRoom(PlayRoom({"3-2", "0-8"}, {"0-5", "0-6", "0-7"}, ""), 2));
    EXPECT_EQ(layOff, (Remi::Move{C("0-8"), Action::LayOff, {}, 0}));

    // The king and queen of diamonds and the pair of sixes could grow into melds; the jack and
    // the three have no partner, and the jack is the higher.
    const auto discard = Remi::Bot(
        Remi::FromRoom(PlayRoom({"0-4", "1-4", "2-9", "3-1", "1-11", "1-10"}, {}, ""), 2));
    EXPECT_EQ(discard, (Remi::Move{C("2-9"), Action::Discard, {}, -1}));
}

TEST(RemiDeckOut, TheLowestHandWinsTiesGoingRightFromTheFirstSeat) {
    struct Case {
        const char* what;
        std::vector<Names> hands;
        int first;
        int winner;
    };
    // LowestHand starts at the first seat and goes up, wrapping to 0. In the wrapping case the
    // hands count 5, 10, 5 and 10 with seat 3 first, so the order is 3, 0, 1, 2 and seat 0 is met
    // before seat 2, which has the same 5. A king alone counts 10 and loses to 2 + 2 + 3 = 7.
    const std::vector<Case> cases{
        // ace 1, ten 10, the court cards 10 each: 1 + 10 = 11 against 2 + 10 = 12.
        {"ace low, court cards ten", {{"0-12", "1-8"}, {"2-0", "3-11"}}, 0, 0},
        {"fewer cards can count more", {{"0-11"}, {"1-0", "2-0", "3-1"}}, 0, 1},
        {"a tie goes to the first seat", {{"0-3"}, {"1-3"}}, 1, 1},
        {"a tie from the seat after the last", {{"0-3"}, {"2-8"}, {"1-3"}, {"3-3"}}, 3, 3},
        {"a tie wraps past the last seat", {{"0-3"}, {"2-8"}, {"1-3"}, {"3-9"}}, 3, 0},
        {"an empty hand counts nothing", {{"0-0"}, {}}, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<MeldCard>> hands;
        for (const Names& hand : c.hands)
            hands.push_back(Faces(hand));
        EXPECT_EQ(Melds::LowestHand(hands, c.first), c.winner) << c.what;
    }
    EXPECT_EQ(Melds::HandValue(Faces({"0-12", "1-8", "2-9", "3-10", "0-11", "1-0"})),
              1 + 10 + 10 + 10 + 10 + 2);
}

// A room in Took for seat 0 of two, with the deck's last card taken.
RoomProperties TookLastRoom(int refills) {
    // State 3 is Took: dropCard names the card being taken, which still lies in the deck until
    // Advance moves it to the hand. The deck is then empty, and the three cards on the board are
    // what a refill can draw on.
    return {{"state", 3},
            {"current", 0},
            {"step", 20},
            {"Hand0", Names{"0-1", "1-5"}},
            {"Hand1", Names{"3-11", "2-10"}},
            {"Board", Names{"2-2", "2-3", "1-9"}},
            {"Deck", Names{"3-8"}},
            {"dropCard", "3-8"},
            {"refills", refills}};
}

TEST(RemiDeckOut, TheBoardRefillsTheDeckTwiceThenTheNextDiscardEndsTheGame) {
    using Remi::Action;
    // The count runs up to and including kRefills, so the last round is the one in which no refill
    // is left.
    for (int refills = 0; refills <= Melds::kRefills; ++refills) {
        SCOPED_TRACE("refills " + std::to_string(refills));
        const RoomProperties room = TookLastRoom(refills);
        const Remi::Position took = Remi::FromRoom(room, 2);
        const Remi::Position play = Remi::Advance(took);
        const RoomProperties write = Remi::Writes(took, play);
        const bool refilled = refills < Melds::kRefills;
        EXPECT_EQ(play.GetState(), Remi::State::Play);
        EXPECT_EQ(play.refills, refilled ? refills + 1 : refills);
        // A refill moves two of the three board cards into the deck and leaves one on the board.
        EXPECT_EQ(play.deck.Size(), refilled ? 2 : 0);
        // Writes carries the count only when it changed, so without a refill the key must be
        // absent.
        EXPECT_EQ(write.contains("refills"), refilled);
        if (refilled) {
            EXPECT_EQ(write.at("refills"), RoomValue(refills + 1));
        }

        // Seat 0 holds 1 + 4 + 7 after the discard of the five of diamonds, seat 1 holds 20.
        Remi::Position played = Remi::Apply(play, {C("1-5"), Action::Discard, {}, -1});
        // AdvanceInPlace overwrites its argument, and Writes needs the position from before the
        // step to find what changed.
        const Remi::Position before = played;
        Remi::AdvanceInPlace(played);
        const RoomProperties end = Remi::Writes(before, played);
        // With cards back in the deck the discard only passes the turn to seat 1.
        if (refilled) {
            EXPECT_EQ(played.GetState(), Remi::State::Take);
            EXPECT_EQ(played.current, 1);
            continue;
        }
        EXPECT_EQ(played.GetState(), Remi::State::End);
        EXPECT_EQ(played.current, 0);  // the winner, named in the write for every client
        EXPECT_EQ(end.at("current"), RoomValue(0));
        EXPECT_EQ(end.at("state"), RoomValue(static_cast<int>(Remi::State::End)));

        // End scores the lowest hand and starts the count again.
        Remi::Position next = played;
        Remi::AdvanceInPlace(next);
        EXPECT_EQ(next.points[0], 1);
        EXPECT_EQ(next.refills, 0);
        EXPECT_EQ(Remi::Writes(played, next).at("refills"), RoomValue(0));
    }
}

TEST(RemiDeckOut, TheLowestHandAfterTheDiscardWinsNotThePlayerOnTurn) {
    using Remi::Action;
    // Seat 0 makes the last discard and keeps 0-1 and 3-8, which count 3 + 10 = 13. Seat 1 has 3,
    // so End must name seat 1 although seat 0 was on turn.
    RoomProperties room = TookLastRoom(Melds::kRefills);
    room["Hand1"] = Names{"3-0", "2-12"};  // 2 + 1
    Remi::Position p = Remi::Advance(Remi::FromRoom(room, 2));
    p = Remi::Apply(p, {C("1-5"), Action::Discard, {}, -1});
    Remi::AdvanceInPlace(p);
    EXPECT_EQ(p.GetState(), Remi::State::End);
    EXPECT_EQ(p.current, 1);
}

TEST(RemiDeckOut, ARefillCountOutOfRangeIsARoomError) {
    // The values just outside the range on both sides. The ends themselves, 0 and kRefills, are
    // read without an error in the refill test above.
    for (int refills : {-1, Melds::kRefills + 1})
        EXPECT_THROW(Remi::FromRoom(TookLastRoom(refills), 2), RoomError) << refills;
}

}  // namespace
