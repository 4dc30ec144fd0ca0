/*
 * Checks how a finished game is decided and how the next one begins. Each case resumes a room in
 * the GameEnd state with all 32 cards already shared between the two team piles, so only the
 * decision remains to be made. The test then follows the numbered writes: the first names the
 * winner and gathers the stock, the next ones shuffle it and deal from it. In between it looks at
 * the points and colours the client shows, which must match the write and be reset by the deal.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/image.hpp"
#include "games/sevens/states/state.hpp"
#include "system/sevens/sevens_world.hpp"

namespace {

using Games::Sevens::States::State;
using SevensWorld::Client;
using SevensWorld::Names;
using SevensWorld::StateOf;
using SevensWorld::Strings;

constexpr int S(State state) {
    return static_cast<int>(state);
}

// Looks at the rank after the dash: "0-8" and "3-12" count, "0-11" does not. Four suits of two
// ranks make eight such cards in the deck.
bool IsValuable(const std::string& name) {
    return name.ends_with("-8") || name.ends_with("-12");
}

// The 32 cards split between the team piles: the first team takes `valuables` of the Aces
// and Tens and `others` of the other cards, the second team the rest.
std::pair<Strings, Strings> Split(int valuables, int others) {
    Strings first, second;
    for (const std::string& card : Games::Sevens::Props::GetSerializedDeck()) {
        // A reference, so that the decrement below uses up the right one of the two quotas. Once a
        // quota is spent, further cards of its kind go to the second team.
        int& quota = IsValuable(card) ? valuables : others;
        (quota-- > 0 ? first : second).push_back(card);
    }
    return {first, second};
}

// Seats of equal parity are partners, so a team number of 0 or 1 is also the team's lower seat.
// The test relies on that when it expects winningTeam as the next leader.
struct GameEndCase {
    const char* what;
    int players;
    int firstTeamValuables;
    int firstTeamOthers;
    // The seat that took the last trick; it matters only when the valuable cards are split four to
    // four.
    int last;
    int winningTeam;
};

class GameEndTest : public SevensWorld::Fixture,
                    public ::testing::WithParamInterface<GameEndCase> {};

TEST_P(GameEndTest, TheWinningTeamScoresAndItsLowerSeatLeadsTheNextGame) {
    const GameEndCase& c = GetParam();
    Client& a = AddClient("a");
    a.human = Client::Human::Holds;
    const auto [pile0, pile1] = Split(c.firstTeamValuables, c.firstTeamOthers);
    // Resumed at step 40, so the decision is the write of step 41 and the next game follows from
    // step 42 on.
    CreateAndOpen(a, Resumed(c.players, S(State::GameEnd), 40,
                             {{"first", c.last},
                              {"current", c.last},
                              {"last", c.last},
                              {"Deck", Strings{}},
                              {"Board", Strings{}},
                              {"Pile0", pile0},
                              {"Pile1", pile1}}));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 41) != nullptr; }, 5));

    const Net::PropertySet write = *WriteOfStep(a, 41);
    EXPECT_EQ(StateOf(write), S(State::GameStart));
    EXPECT_EQ(write.at("first"), Net::Value(c.winningTeam));
    EXPECT_EQ(write.at("current"), Net::Value(c.winningTeam));
    EXPECT_FALSE(write.contains("last"));
    // Both partners get the point, once: 10 * seat before.
    for (int seat = 0; seat < c.players; ++seat) {
        // Only the winners' points may appear in the write. The starting values differ from seat
        // to seat, so points added to the wrong seat would show: a winning seat 3 goes from 30 to
        // 31.
        const std::string key = Core::Player::PropPoints(seat);
        if (seat % 2 == c.winningTeam)
            EXPECT_EQ(write.at(key), Net::Value(10 * seat + 1)) << seat;
        else
            EXPECT_FALSE(write.contains(key)) << seat;
    }
    Strings deck = pile0;
    deck.insert(deck.end(), pile1.begin(), pile1.end());
    EXPECT_EQ(write.at("Deck"), Net::Value(deck)) << "the first team's pile, then the second's";
    EXPECT_EQ(write.at("Pile0"), Net::Value(Strings{}));
    EXPECT_EQ(write.at("Pile1"), Net::Value(Strings{}));

    RunFor(0.5);
    a.In([&] {
        for (Core::Player* p : Core::RoomTable::Players()) {
            const bool won = p->Seat % 2 == c.winningTeam;
            EXPECT_EQ(p->Points, 10 * p->Seat + (won ? 1 : 0)) << p->Seat;
            // Compares two conditions, so it fails for a winner without the colour and also for a
            // loser who has it.
            EXPECT_EQ(p->StateImage->GetColor() == p->WinnerColor, won) << p->Seat;
        }
    });
    // The next game deals from the gathered stock, its new leader first.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 44) != nullptr; }, 5));
    EXPECT_EQ(StateOf(*WriteOfStep(a, 42)), S(State::Shuffle));
    // Step 42 only announces the shuffle; the new order arrives with step 43 and the hands with
    // step 44.
    const Strings& shuffled = WriteOfStep(a, 43)->at("Deck").AsStrings();
    // A set drops duplicates, so a size of 32 means that 32 different cards came through the
    // shuffle.
    EXPECT_EQ(std::set<std::string>(shuffled.begin(), shuffled.end()).size(), 32u);
    const Strings& leaderHand =
        WriteOfStep(a, 44)->at("Hand" + std::to_string(c.winningTeam)).AsStrings();
    EXPECT_EQ(leaderHand, Strings(shuffled.begin(), shuffled.begin() + 4));
    a.In([&] {
        for (Core::Player* p : Core::RoomTable::Players())
            EXPECT_NE(p->StateImage->GetColor(), p->WinnerColor) << "colour reset, " << p->Seat;
    });
}

// With four valuables each, the last trick decides: seat 3 gives it to team 1, seat 2 to team 0.
// Five of eight win although seat 1 took the last trick, and three lose although seat 0 did. The
// number of other cards has no say: eight valuables and one other card still win against 23 cards.
INSTANTIATE_TEST_SUITE_P(
    Decisions, GameEndTest,
    ::testing::Values(GameEndCase{"EvenSplitGoesToTheLastTrick", 4, 4, 10, 3, 1},
                      GameEndCase{"EvenSplitLastTrickFirstTeam", 4, 4, 14, 2, 0},
                      GameEndCase{"FiveOfEightWinsWhoeverTookTheLast", 4, 5, 2, 1, 0},
                      GameEndCase{"ThreeOfEightLoses", 4, 3, 20, 0, 1},
                      GameEndCase{"AllCards", 2, 0, 0, 0, 1},
                      GameEndCase{"AllValuablesNotAllCards", 4, 8, 1, 1, 0},
                      GameEndCase{"TwoPlayersEvenSplit", 2, 4, 12, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
