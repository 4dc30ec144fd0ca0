/*
 * Checks single steps of a trick: a card reaching the board, a finished trick reaching its taker,
 * and the refill from the stock. Each parameterized test resumes a room in one state with
 * hand-made piles and examines the write of the following step. The client's human holds its
 * turns, so it does not play a card of its own during the check. The round end test also follows
 * the label on the pile, which appears later than the write and goes away again. Seats of equal
 * parity are partners throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/text.hpp"
#include "games/sevens/states/state.hpp"
#include "system/sevens/sevens_world.hpp"

namespace {

using Games::Sevens::States::State;
using SevensWorld::Client;
using SevensWorld::Names;
using SevensWorld::StateOf;
using SevensWorld::Strings;

// States are stored in the room as integers, so expected values are converted before the
// comparison.
constexpr int S(State state) {
    return static_cast<int>(state);
}

// Card names: suit-rank, rank 5 a Seven, 6 Eight, 7 Nine, 8 Ten, 9 Jack, 10 Queen, 11 King,
// 12 Ace.
struct PlayedCase {
    // Also the name of the generated test, so it must be unique within the suite and contain only
    // letters, digits or underscores.
    const char* what;
    int players;
    // The leader of the trick. The card at index i of the board was played by seat (first + i) %
    // players.
    int first;
    // The seat that has just chosen `card`, not the one to move next.
    int current;
    // The board before `card` is laid on it.
    Strings board;
    const char* card;
    State next;
    // The expected "current" of the write. When the trick ends or the leader is asked, this is the
    // leader again.
    int nextSeat;
};

class PlayedTest : public SevensWorld::Fixture, public ::testing::WithParamInterface<PlayedCase> {};

TEST_P(PlayedTest, TheCardGoesToTheBoardAndTheTrickGoesOnEndsOrAsksTheLeader) {
    const PlayedCase& c = GetParam();
    Client& a = AddClient("a");
    a.human = Client::Human::Holds;
    Net::PropertySet game{{"first", c.first}, {"current", c.current},
                          {"last", 0},        {"card", c.card},
                          {"Board", c.board}, {"Deck", Strings{"2-8", "2-10", "2-12"}}};
    // The player on turn holds a second card, "2-9", which must be all that is left afterwards.
    // The others get one card each, for instance "3-11" for seat 2.
    for (int seat = 0; seat < c.players; ++seat)
        game["Hand" + std::to_string(seat)] =
            seat == c.current ? Strings{"2-9", c.card} : Strings{"3-" + std::to_string(9 + seat)};
    // Resumed at step 20, so the outcome is the write of step 21.
    CreateAndOpen(a, Resumed(c.players, S(State::Played), 20, game));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 21) != nullptr; }, 5));

    const Net::PropertySet& write = *WriteOfStep(a, 21);
    EXPECT_EQ(StateOf(write), S(c.next));
    EXPECT_EQ(write.at("current"), Net::Value(c.nextSeat));
    // The new card belongs at the end: who holds the trick follows from the positions on the
    // board.
    Strings board = c.board;
    board.push_back(c.card);
    EXPECT_EQ(write.at("Board"), Net::Value(board));
    EXPECT_EQ(write.at("Hand" + std::to_string(c.current)), Net::Value(Strings{"2-9"}));
}

// A round is complete when the board holds a multiple of the player count; until then the next
// seat answers. After that the last card of the led rank, or the last Seven, tells who holds the
// trick. If that is an opponent the leader is asked, otherwise the round ends. In the wrapping
// cases seat 1 leads a Nine and its own "2-7" at index 4 holds, until seat 0 lays index 7: "3-7"
// takes the trick and the leader is asked, "0-10" leaves it with the leader.
INSTANTIATE_TEST_SUITE_P(
    Tricks, PlayedTest,
    ::testing::Values(
        PlayedCase{"MidTrickTheNextPlayerAnswers", 4, 0, 1, {"0-11"}, "1-7", State::Play, 2},
        PlayedCase{"ASevenLedIsTakenByTheLastSeven",
                   4,
                   0,
                   3,
                   {"0-5", "1-6", "1-7"},
                   "2-5",
                   State::PlayOrSurrend,
                   0},
        PlayedCase{"ASevenLedHeldByThePartnersSeven",
                   4,
                   0,
                   3,
                   {"0-5", "1-6", "1-5"},
                   "2-7",
                   State::RoundEnd,
                   0},
        PlayedCase{"EightsDoNotContinueASevenLed",
                   4,
                   0,
                   3,
                   {"0-5", "1-6", "2-6"},
                   "3-6",
                   State::RoundEnd,
                   0},
        PlayedCase{
            "TwoPlayersTheAnswerTakesTheTrick", 2, 0, 1, {"0-11"}, "1-11", State::PlayOrSurrend, 0},
        PlayedCase{"TwoPlayersTheAnswerMisses", 2, 0, 1, {"0-11"}, "1-7", State::RoundEnd, 0},
        PlayedCase{"TwoPlayersSecondRoundMisses",
                   2,
                   1,
                   0,
                   {"0-11", "1-11", "2-11"},
                   "1-7",
                   State::RoundEnd,
                   1},
        PlayedCase{"TwoPlayersSecondRoundTakenWithASeven",
                   2,
                   0,
                   1,
                   {"0-11", "1-11", "2-11"},
                   "1-5",
                   State::PlayOrSurrend,
                   0},
        PlayedCase{"FourPlayersSecondRoundWrapsRoundTheTable",
                   4,
                   1,
                   0,
                   {"0-7", "0-6", "1-6", "1-7", "2-7", "2-6", "3-6"},
                   "3-7",
                   State::PlayOrSurrend,
                   1},
        PlayedCase{"FourPlayersSecondRoundHeldByTheLeader",
                   4,
                   1,
                   0,
                   {"0-7", "0-6", "1-6", "1-7", "2-7", "2-6", "3-6"},
                   "0-10",
                   State::RoundEnd,
                   1}),
    [](const auto& info) { return std::string(info.param.what); });

// Empty hands together with an empty stock make the trick the last of the game; that is the
// difference between the two expected states.
struct RoundEndCase {
    const char* what;
    int players;
    int first;
    Strings board;
    bool handsHoldCards;  // else every hand is empty
    Strings deck;
    // The seat expected to take the trick. Its parity selects the pile.
    int taker;
    State next;
    // The number of Aces and Tens in the trick with a plus sign, one higher for the last trick.
    const char* label;
};

class RoundEndTest : public SevensWorld::Fixture,
                     public ::testing::WithParamInterface<RoundEndCase> {};

TEST_P(RoundEndTest, TheTakerGetsTheTrickAndItsPointsShowOnHisPile) {
    const RoundEndCase& c = GetParam();
    Client& a = AddClient("a");
    a.human = Client::Human::Holds;
    // Partners share a pile: seats 0 and 2 use Pile0, seats 1 and 3 Pile1.
    const std::string pileKey = "Pile" + std::to_string(c.taker % 2);
    // Each pile starts with a different card, so the test can see that the trick is added behind
    // what was there and to the right team.
    Net::PropertySet game{{"first", c.first},       {"current", c.first}, {"last", 0},
                          {"Board", c.board},       {"Deck", c.deck},     {"Pile0", Strings{"0-6"}},
                          {"Pile1", Strings{"0-7"}}};
    for (int seat = 0; seat < c.players; ++seat) {
        game["Hand" + std::to_string(seat)] =
            c.handsHoldCards ? Strings{"3-" + std::to_string(5 + seat)} : Strings{};
    }
    CreateAndOpen(a, Resumed(c.players, S(State::RoundEnd), 30, game));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 31) != nullptr; }, 5));

    const Net::PropertySet write = *WriteOfStep(a, 31);
    EXPECT_EQ(StateOf(write), S(c.next));
    Strings pile{c.taker % 2 == 0 ? "0-6" : "0-7"};
    pile.insert(pile.end(), c.board.begin(), c.board.end());
    EXPECT_EQ(write.at(pileKey), Net::Value(pile));
    EXPECT_EQ(write.at("Board"), Net::Value(Strings{}));
    // When play goes on, the taker becomes leader and "last" is left out. At the end of the game
    // "last" is written instead, because an even split of the valuables is decided by it.
    if (c.next == State::RoundStart) {
        EXPECT_EQ(write.at("first"), Net::Value(c.taker));
        EXPECT_EQ(write.at("current"), Net::Value(c.taker));
        EXPECT_FALSE(write.contains("last"));
    } else {
        EXPECT_EQ(write.at("last"), Net::Value(c.taker));
        EXPECT_FALSE(write.contains("first"));
    }

    // Reads the text on a team's pile as the client shows it. An empty text means that no points
    // are on display.
    auto label = [&](int team) {
        return a.In([&] {
            auto* pile = team == 0 ? a.game->FirstPile : a.game->SecondPile;
            return pile->Text->GetText();
        });
    };
    // After half a second and the moves of the trick's cards.
    ASSERT_TRUE(RunUntil([&] { return !label(c.taker % 2).empty(); }, 8));
    EXPECT_EQ(label(c.taker % 2), c.label);
    // The other team's pile must stay without a label.
    EXPECT_EQ(label(1 - c.taker % 2), "");
    a.In([&] { EXPECT_EQ(Names(a.game->Board), Strings{}); });
    // The two waits bracket the end of the display: still there 0.9 seconds after it was first
    // seen, gone after 1.1.
    RunFor(0.9);
    EXPECT_EQ(label(c.taker % 2), c.label) << "shown for a second";
    RunFor(0.2);
    EXPECT_EQ(label(c.taker % 2), "");
}

// In the third case seat 3 leads and the closing Seven lies at index 7, so (3 + 7) % 4 makes seat
// 2 the taker. The trick holds "0-8", "0-12" and "1-8", which is three, and the last trick adds
// one: "+4". A trick without valuables shows "+1" when it is the last and "+0" when it is not.
INSTANTIATE_TEST_SUITE_P(
    Tricks, RoundEndTest,
    ::testing::Values(
        // Ace led by seat 1, its Seven answered by seat 2 and given up by the leader.
        RoundEndCase{"AnAceAndATenCountTwo",
                     4,
                     1,
                     {"0-12", "1-5", "2-8", "3-11"},
                     true,
                     {"1-8", "1-9", "1-10", "1-11"},
                     2,
                     State::RoundStart,
                     "+2"},
        RoundEndCase{"TheLastTrickWithoutValuablesShowsOne",
                     2,
                     0,
                     {"0-11", "1-7"},
                     false,
                     {},
                     0,
                     State::GameEnd,
                     "+1"},
        RoundEndCase{"TheLastTrickCountsOneMore",
                     4,
                     3,
                     {"0-8", "0-10", "0-12", "1-5", "1-8", "1-10", "1-11", "2-5"},
                     false,
                     {},
                     2,
                     State::GameEnd,
                     "+4"},
        RoundEndCase{"ATrickWithoutValuablesShowsNought",
                     2,
                     1,
                     {"0-11", "1-10"},
                     true,
                     {"3-8", "3-9"},
                     1,
                     State::RoundStart,
                     "+0"}),
    [](const auto& info) { return std::string(info.param.what); });

// `each` is the number of cards a seat is expected to draw. handSize * players + deckSize must not
// exceed 32, since hands and stock are cut from a single deck.
struct DealCase {
    const char* what;
    int players;
    int first;
    int handSize;
    int deckSize;
    int each;
};

class RoundStartTest : public SevensWorld::Fixture,
                       public ::testing::WithParamInterface<DealCase> {};

TEST_P(RoundStartTest, TheLeaderDrawsFirstFromTheFrontOfTheStock) {
    const DealCase& c = GetParam();
    Client& a = AddClient("a");
    a.human = Client::Human::Holds;
    const Strings all = Games::Sevens::Props::GetSerializedDeck();
    // Runs on through the serialized deck, so that no card is in two hands or both in a hand and
    // in the stock.
    size_t next = 0;
    Net::PropertySet game{{"first", c.first}, {"current", c.first}, {"last", 0}};
    std::vector<Strings> hands(static_cast<size_t>(c.players));
    for (auto& hand : hands) {
        for (int i = 0; i < c.handSize; ++i)
            hand.push_back(all[next++]);
    }
    for (int seat = 0; seat < c.players; ++seat)
        game["Hand" + std::to_string(seat)] = hands[static_cast<size_t>(seat)];
    const Strings deck(all.begin() + static_cast<long>(next),
                       all.begin() + static_cast<long>(next) + c.deckSize);
    game["Deck"] = deck;
    // Resumed at step 3, so the deal is the write of step 4.
    CreateAndOpen(a, Resumed(c.players, S(State::RoundStart), 3, game));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 4) != nullptr; }, 5));

    const Net::PropertySet& write = *WriteOfStep(a, 4);
    EXPECT_EQ(StateOf(write), S(State::Play));
    size_t taken = 0;
    // Goes round the table from the leader, and each seat takes its whole share at once. With
    // leader 2 and four cards each, seat 2 gets stock cards 0 to 3, seat 3 gets 4 to 7, seat 0
    // gets 8 to 11 and seat 1 gets 12 to 15.
    for (int i = 0; i < c.players; ++i) {
        const int seat = (c.first + i) % c.players;
        // New cards go behind those already held, so the old hand must be the start of the
        // expected one.
        Strings expected = hands[static_cast<size_t>(seat)];
        for (int k = 0; k < c.each; ++k)
            expected.push_back(deck[taken++]);
        EXPECT_EQ(write.at("Hand" + std::to_string(seat)), Net::Value(expected)) << seat;
    }
    // What remains must keep its order, because later draws come from its front.
    EXPECT_EQ(write.at("Deck"),
              Net::Value(Strings(deck.begin() + static_cast<long>(taken), deck.end())));
}

// The last case has too few cards to fill the hands: four cards for four seats give one each, and
// the hands stop at two.
INSTANTIATE_TEST_SUITE_P(Deals, RoundStartTest,
                         ::testing::Values(DealCase{"FirstDealOfFour", 4, 2, 0, 32, 4},
                                           DealCase{"RefillBackToFour", 2, 1, 2, 10, 2},
                                           DealCase{"TheLastCardsSharedEvenly", 4, 3, 1, 4, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
