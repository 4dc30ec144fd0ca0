/*
 * Plays simulated games of five card games and checks the transcript that each run leaves behind
 * against the rules core. For every seating in kRuns a test fills in the simulation's options,
 * runs it into a transcript file, then replays that file. The game type G ties the two halves
 * together: its code picks the simulated table and its rules do the replaying.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "rules/games.hpp"
#include "rules/transcript_replay.hpp"
#include "sim/sim_game_table.hpp"
#include "sim/simulation.hpp"

namespace {

using Humans = Sim::SimOptions::Humans;

struct Seating {
    int players;
    int clients;
    Humans humans;
    int seed;
};

// Fresh runs of today's client, each replayed through the rules core: every state write must be
// the one the rules core writes, every decision legal, every bot's choice that no random draw
// decides its own.
template <class G>
void RunAndReplay(const Seating& run, int games, int steps) {
    Sim::SimOptions options;
    options.game = G::kCode;
    options.players = run.players;
    options.clients = run.clients;
    options.humans = run.humans;
    options.seed = static_cast<std::uint64_t>(run.seed);
    options.games = games;
    options.steps = steps;
    // Game code, process id and seed together give each run its own file, also when several test
    // processes share the temporary directory; the seeds in kRuns must therefore differ.
    const auto path = std::filesystem::temp_directory_path() /
                      ("cardroom-rules-" + std::string(G::kCode) + "-" + std::to_string(getpid()) +
                       "-" + std::to_string(run.seed) + ".jsonl");
    options.transcript = path.string();
    const Sim::SimGameTable::Entry* entry = Sim::SimGameTable::Find(G::kCode);
    ASSERT_NE(entry, nullptr);
    {
        // This block destroys the simulation before its transcript is opened for replay.
        std::ostringstream log;
        Sim::Simulation simulation(options, *entry, log);
        const auto result = simulation.Run();
        ASSERT_EQ(result.desyncs, 0) << log.str();
    }
    const auto replayed = RulesTest::Replay<G>(path.string());
    // With a client for every seat, as with 2 players and 2 clients, no bot choice is demanded; 4
    // players and 1 client must show at least one.
    if (run.clients < run.players) {
        EXPECT_GT(replayed.botChoices, 0);
    }
    std::filesystem::remove(path);
}

const Seating kRuns[] = {
    {2, 1, Humans::Auto, 31},
    {4, 2, Humans::Auto, 32},
    {4, 1, Humans::None, 33},
    {2, 2, Humans::Timer, 34},
};

TEST(SimRulesReplay, CrazyEightsRunsWriteWhatTheRulesCoreWrites) {
    for (const Seating& run : kRuns)
        RunAndReplay<Rules::CrazyEightsGame>(run, 2, 0);
}

TEST(SimRulesReplay, MaumauRunsWriteWhatTheRulesCoreWrites) {
    for (const Seating& run : kRuns)
        RunAndReplay<Rules::MaumauGame>(run, 2, 0);
}

TEST(SimRulesReplay, SevensRunsWriteWhatTheRulesCoreWrites) {
    for (const Seating& run : kRuns)
        RunAndReplay<Rules::SevensGame>(run, 1, 0);
}

TEST(SimRulesReplay, TablanetRunsWriteWhatTheRulesCoreWrites) {
    for (const Seating& run : kRuns)
        RunAndReplay<Rules::TablanetGame>(run, 1, 0);
}

TEST(SimRulesReplay, RemiRunsWriteWhatTheRulesCoreWrites) {
    for (const Seating& run : kRuns)
        RunAndReplay<Rules::RemiGame>(run, 1, 600);  // two humans alone seldom meld
}

}  // namespace
