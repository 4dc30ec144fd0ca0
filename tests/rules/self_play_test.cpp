#include <gtest/gtest.h>

#include <array>
#include <string>

#include "games/remi/rules/melds.hpp"
#include "rules/games.hpp"
#include "rules/room_json.hpp"

namespace {

using namespace Rules;

// Every card of the game's deck lies in exactly one pile.
template <class G>
::testing::AssertionResult EachCardOnce(const typename G::Position& p, int deckSize) {
    std::array<int, kFullDeck> seen{};
    int total = 0;
    G::ForEachPile(p, [&](const Pile& pile) {
        for (Card card : pile) {
            ++seen[card];
            ++total;
        }
    });
    for (int card = 0; card < kFullDeck; ++card)
        if (seen[static_cast<std::size_t>(card)] > 1)
            return ::testing::AssertionFailure() << CardName(static_cast<Card>(card)) << " twice";
    if (total != deckSize)
        return ::testing::AssertionFailure() << total << " cards instead of " << deckSize;
    return ::testing::AssertionSuccess();
}

template <class G>
int DeckSize() {
    return G::Initial(2).deck.Size();
}

// Bots in every seat play whole games from many seeds: after every step each card lies in one
// pile, and every game ends well before the guard.
template <class G>
void PlayGames(int players, int seeds, int gamesPerSeed) {
    constexpr int kStepGuard = 20000;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(std::string(G::kCode) + " players " + std::to_string(players) + " seed " +
                     std::to_string(seed));
        auto p = G::Initial(players);
        BotContext bots(seed);
        int started = 0, steps = 0, sinceStart = 0;
        while (started <= gamesPerSeed) {
            if (BotStep<G>(p, bots)) {
                ++started;
                sinceStart = 0;
            }
            ASSERT_TRUE(EachCardOnce<G>(p, DeckSize<G>())) << "at step " << steps;
            ASSERT_LT(++sinceStart, kStepGuard) << "a game that does not end";
            ++steps;
        }
    }
}

TEST(SelfPlay, CrazyEightsGamesKeepEveryCardAndEnd) {
    PlayGames<CrazyEightsGame>(2, 150, 3);
    PlayGames<CrazyEightsGame>(4, 300, 3);
}

// Steps one game takes from its start to the next, or -1 past the guard. A forgetful table
// clears the bots' memory before every step, as bots without it would play.
int StepsOfOneGame(int seed, bool forgetful) {
    auto p = CrazyEightsGame::Initial(4);
    BotContext bots(seed);
    BotStep<CrazyEightsGame>(p, bots);
    for (int steps = 1; steps < 5000; ++steps) {
        if (forgetful)
            bots.memory.Clear();
        if (BotStep<CrazyEightsGame>(p, bots))
            return steps;
    }
    return -1;
}

TEST(SelfPlay, CrazyEightsRoundsOfEightsEndOnceTheBotsRemember) {
    // Without the memory some four-player games go round for ever: every other card in the
    // hands, the eights going board, deck, hand, board, each naming a suit the next lacks.
    std::vector<int> cycling;
    for (int seed = 1; seed <= 400; ++seed)
        if (StepsOfOneGame(seed, true) < 0)
            cycling.push_back(seed);
    ASSERT_FALSE(cycling.empty());
    for (int seed : cycling)
        EXPECT_GT(StepsOfOneGame(seed, false), 0) << "seed " << seed;
}

TEST(SelfPlay, MaumauGamesKeepEveryCardAndEnd) {
    PlayGames<MaumauGame>(2, 150, 3);
    PlayGames<MaumauGame>(4, 300, 3);
}

TEST(SelfPlay, SevensGamesKeepEveryCardAndEnd) {
    PlayGames<SevensGame>(2, 100, 3);
    PlayGames<SevensGame>(4, 100, 3);
}

TEST(SelfPlay, TablanetGamesKeepEveryCardAndEnd) {
    PlayGames<TablanetGame>(2, 60, 2);
    PlayGames<TablanetGame>(4, 60, 2);
}

TEST(SelfPlay, RemiGamesKeepEveryCardAndEnd) {
    PlayGames<RemiGame>(2, 60, 3);
    PlayGames<RemiGame>(4, 60, 3);
}

// Even bots that forget every position they met end every game: once the deck has run out for
// good, the next discard ends it.
TEST(SelfPlay, RemiGamesAtABlockedTableEndWhenTheDeckRunsOut) {
    int byDeck = 0;
    for (int players : {2, 4})
        for (int seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            auto p = RemiGame::Initial(players);
            BotContext bots(seed);
            BotStep<RemiGame>(p, bots);
            int steps = 1;
            while (p.GetState() != Remi::State::End) {
                bots.memory.Clear();
                BotStep<RemiGame>(p, bots);
                ASSERT_LT(++steps, 2000);
            }
            if (!p.Hand().Empty()) {
                ++byDeck;
                EXPECT_TRUE(p.deck.Empty());
                EXPECT_EQ(p.refills, Games::Remi::Melds::kRefills);
            }
        }
    EXPECT_GT(byDeck, 0);
}

// The writes carry every change: a room that only ever receives them reads back as the
// position the rules reached, pile for pile, with the same seat on turn, state and points.
template <class G>
void WritesRebuildThePosition(int players, int seed, int steps) {
    SCOPED_TRACE(std::string(G::kCode) + " players " + std::to_string(players));
    auto p = G::Initial(players);
    RoomProperties room = G::InitialRoom();
    BotContext bots(seed);
    for (int step = 0; step < steps; ++step) {
        const auto before = p;
        BotStep<G>(p, bots);
        RulesTest::ApplyWrite(room, G::Writes(before, p));
        const auto read = G::FromRoom(room, players);
        ASSERT_EQ(static_cast<const Table&>(read).board, p.board) << "step " << step;
        std::vector<Pile> mine, theirs;
        G::ForEachPile(p, [&](const Pile& pile) { mine.push_back(pile); });
        G::ForEachPile(read, [&](const Pile& pile) { theirs.push_back(pile); });
        ASSERT_TRUE(mine == theirs) << "step " << step;
        ASSERT_EQ(read.state, p.state) << "step " << step;
        ASSERT_EQ(read.current, p.current) << "step " << step;
        ASSERT_EQ(read.step, p.step) << "step " << step;
        ASSERT_EQ(read.points, p.points) << "step " << step;
    }
}

TEST(SelfPlay, WritesRebuildThePositionInEveryGame) {
    for (int players : {2, 4}) {
        WritesRebuildThePosition<CrazyEightsGame>(players, 3, 600);
        WritesRebuildThePosition<MaumauGame>(players, 3, 600);
        WritesRebuildThePosition<SevensGame>(players, 3, 600);
        WritesRebuildThePosition<TablanetGame>(players, 3, 600);
        WritesRebuildThePosition<RemiGame>(players, 3, 200);
    }
}

}  // namespace
