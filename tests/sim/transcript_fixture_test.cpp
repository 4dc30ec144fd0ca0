/*
 * Runs each simulation in the table again with its recorded settings and compares the transcript
 * it writes with the stored fixture, byte for byte. The run writes to a temporary file, which is
 * read and removed before the comparison. On a mismatch the test looks for the first differing
 * line and prints both sides.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/sim_game_table.hpp"
#include "sim/simulation.hpp"

namespace {

using Humans = Sim::SimOptions::Humans;

// A recorded run and the command that recorded it (tests/rules/fixtures/README.md).
struct Recorded {
    // Without the extension: it also names the test and the temporary file.
    const char* file;
    const char* game;
    int players;
    int games;
    int clients;
    Humans humans;
    int seed;
};

// The settings and the seed together determine the transcript, so changing a row calls for
// recording its fixture again.
const Recorded kRecorded[] = {
    {"cre_2", "cre", 2, 2, 1, Humans::Auto, 7},
    {"mau_2", "mau", 2, 2, 1, Humans::Auto, 7},
    {"sdm_2", "sdm", 2, 2, 1, Humans::Auto, 7},
    {"tbl_2", "tbl", 2, 2, 1, Humans::Auto, 7},
    {"cre_4", "cre", 4, 1, 2, Humans::Auto, 11},
    {"mau_4", "mau", 4, 1, 2, Humans::Auto, 11},
    {"sdm_4", "sdm", 4, 1, 2, Humans::Auto, 11},
    {"tbl_4", "tbl", 4, 1, 2, Humans::Auto, 11},
    {"cre_4_bots", "cre", 4, 2, 1, Humans::None, 21},
    {"mau_4_bots", "mau", 4, 2, 1, Humans::None, 21},
    {"mau_4_refill", "mau", 4, 2, 1, Humans::None, 23},
    {"tbl_4_bots", "tbl", 4, 1, 1, Humans::None, 1},
    {"rem_2", "rem", 2, 1, 1, Humans::Auto, 5},
    {"rem_4", "rem", 4, 1, 2, Humans::Auto, 3},
    {"rem_4_deckout", "rem", 4, 1, 1, Humans::None, 20},
};

// Googletest finds this overload by argument-dependent lookup and shows the file name instead of
// the struct's raw bytes.
void PrintTo(const Recorded& run, std::ostream* out) {
    *out << run.file;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode stops line endings from being translated, which would hide a difference in
    // bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TranscriptFixture : public testing::TestWithParam<Recorded> {};

// What the clients write for a seed is the wire: a change to it must be on purpose, and then the
// fixture is recorded again.
TEST_P(TranscriptFixture, TodaysRunWritesTheRecordedTranscriptByteForByte) {
    const Recorded& run = GetParam();
    Sim::SimOptions options;
    options.game = run.game;
    options.players = run.players;
    options.games = run.games;
    options.clients = run.clients;
    options.humans = run.humans;
    options.seed = static_cast<std::uint64_t>(run.seed);
    const auto path =
        std::filesystem::temp_directory_path() /
        ("cardroom-fixture-" + std::string(run.file) + "-" + std::to_string(getpid()) + ".jsonl");
    options.transcript = path.string();
    const Sim::SimGameTable::Entry* entry = Sim::SimGameTable::Find(run.game);
    ASSERT_NE(entry, nullptr);
    {
        // The block destroys the simulation before its transcript is read. The log is declared
        // first because the simulation refers to it and must not outlive it.
        std::ostringstream log;
        Sim::Simulation simulation(options, *entry, log);
        const auto result = simulation.Run();
        ASSERT_EQ(result.desyncs, 0) << log.str();
    }
    const std::string written = ReadAll(path);
    std::filesystem::remove(path);
    const std::string recorded = ReadAll(std::filesystem::path(CARDROOM_RULES_FIXTURES) /
                                         (std::string(run.file) + ".jsonl"));
    ASSERT_FALSE(recorded.empty());
    if (written == recorded)
        return;
    std::istringstream a(recorded), b(written);
    std::string left, right;
    int line = 1;
    // Counts the equal lines from the start: if three agree and the fourth differs, the loop stops
    // with line at 4 and the differing pair in left and right.
    while (std::getline(a, left) && std::getline(b, right) && left == right)
        ++line;
    FAIL() << run.file << " differs from line " << line << "\nrecorded: " << left
           << "\nwritten:  " << right;
}

INSTANTIATE_TEST_SUITE_P(Recorded, TranscriptFixture, testing::ValuesIn(kRecorded),
                         [](const testing::TestParamInfo<Recorded>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, so a new row's file name has to meet
                             // both rules.
                             return std::string(info.param.file);
                         });

}  // namespace
