#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/game_definition.hpp"
#include "sim/authoritative_run.hpp"
#include "sim/record_referee.hpp"

namespace {

using Humans = Sim::SimOptions::Humans;

struct RunCase {
    const char* game;
    int players;
    int clients;
    Humans humans;
    std::uint64_t seed;
    int games;
};

Sim::SimOptions Options(const RunCase& c) {
    Sim::SimOptions options;
    options.authoritative = true;
    options.game = c.game;
    options.players = c.players;
    options.clients = c.clients;
    options.humans = c.humans;
    options.seed = c.seed;
    options.games = c.games;
    return options;
}

Sim::AuthoritativeRun::Result Play(const Sim::SimOptions& options, std::string& log) {
    std::ostringstream out;
    Sim::AuthoritativeRun run(options, *Sim::SimGameTable::Find(options.game), out);
    auto result = run.Run();
    log = out.str();
    return result;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole games in rooms the server runs, humans and bots, two seats and four: every game ends,
// every member's view is its seat's view of the true position at its step (and a game
// client's piles its view at each of its turns), no card is lost, no frame names a card its
// receiver may not see, and the server takes every move it is sent. The transcript is one the
// rules accept.
TEST(AuthoritativeRun, WholeGamesStayInStepAndShowNoHiddenCard) {
    const RunCase cases[] = {
        {"cre", 2, 1, Humans::Auto, 1, 3},   {"cre", 4, 2, Humans::Auto, 2, 2},
        {"mau", 2, 2, Humans::Auto, 3, 3},   {"mau", 4, 1, Humans::Auto, 4, 2},
        {"sdm", 2, 1, Humans::Auto, 5, 1},   {"sdm", 4, 3, Humans::Auto, 6, 1},
        {"tbl", 2, 2, Humans::Auto, 7, 1},   {"tbl", 4, 2, Humans::Auto, 8, 1},
        {"rem", 2, 1, Humans::Auto, 9, 1},   {"rem", 4, 2, Humans::Auto, 10, 1},
        {"cre", 2, 2, Humans::Timer, 11, 1}, {"rem", 4, 1, Humans::Timer, 12, 1},
        {"sdm", 4, 1, Humans::None, 13, 1},
    };
    for (const RunCase& c : cases)
        for (std::uint64_t seed : {c.seed, c.seed + 100, c.seed + 200}) {
            SCOPED_TRACE(std::string(c.game) + " for " + std::to_string(c.players) + ", seed " +
                         std::to_string(seed));
            Sim::SimOptions options = Options(c);
            options.seed = seed;
            const auto transcript = std::filesystem::temp_directory_path() /
                                    ("cardroom-authsim-" + std::to_string(getpid()) + ".jsonl");
            options.transcript = transcript.string();
            std::string log;
            const auto result = Play(options, log);
            EXPECT_FALSE(result.totals.stalled) << log;
            EXPECT_EQ(result.totals.games, c.games) << log;
            EXPECT_EQ(result.totals.desyncs, 0) << log;
            EXPECT_EQ(result.totals.lostCards, 0) << log;
            EXPECT_EQ(result.leaks, 0) << result.firstLeak;
            EXPECT_EQ(result.refused, 0) << log;
            // Every step changes every member's view, so each hears of each.
            EXPECT_GE(result.frames, static_cast<long>(result.members) * result.totals.steps);
            // Where the game's client plays such rooms, it is the client that sits at the table.
            const bool served = Games::GameDefinition::Find(c.game)->servedOnline;
            EXPECT_EQ(result.gameClients, served && c.humans != Humans::None ? c.clients : 0);
            if (c.humans == Humans::Auto) {
                EXPECT_GT(result.moves, 3);
            } else if (result.gameClients == 0) {
                EXPECT_EQ(result.moves, 0);  // the server's timer moves for them
            }
            const auto verdict = Sim::RecordReferee::Check(Read(transcript));
            EXPECT_TRUE(verdict.accepted) << verdict.why;
            EXPECT_GT(verdict.decisions, 3);
            std::filesystem::remove(transcript);
        }
}

// At a table of two the bot lays its card right after a deal; the human's clock must not run
// while the table still shows the last game's end and the deal, or its first click comes late.
TEST(AuthoritativeRun, AHumansFirstTurnAfterADealIsNotOverBeforeTheTableShowsIt) {
    std::string log;
    const auto result = Play(Options({"cre", 2, 1, Humans::Auto, 1, 30}), log);
    EXPECT_EQ(result.totals.games, 30) << log;
    EXPECT_EQ(result.gameClients, 1);
    EXPECT_GT(result.moves, 100);
    EXPECT_EQ(result.late, 0) << log;
}

TEST(AuthoritativeRun, TheSameSeedPlaysTheSameGames) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        Sim::SimOptions options = Options({"mau", 4, 2, Humans::Auto, 21, 2});
        options.latencyMinMs = 5;
        options.latencyMaxMs = 80;
        const auto transcript = std::filesystem::temp_directory_path() /
                                ("cardroom-authsim-same-" + std::to_string(getpid()) + ".jsonl");
        options.transcript = transcript.string();
        std::string log;
        ASSERT_EQ(Play(options, log).totals.games, 2) << log;
        const std::string text = Read(transcript);
        std::filesystem::remove(transcript);
        if (run == 0)
            first = text;
        else
            EXPECT_EQ(text, first);
    }
}

}  // namespace
