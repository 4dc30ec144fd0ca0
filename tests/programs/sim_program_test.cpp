#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The simulator is built beside the tests: <build>/tests/program_tests and <build>/bin/.
std::string SimPath() {
    std::array<char, PATH_MAX> self{};
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::filesystem::path exe(std::string(self.data(), n > 0 ? static_cast<size_t>(n) : 0));
    return (exe.parent_path().parent_path() / "bin" / "cardroom-sim").string();
}

struct SimRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    std::string LastLine() const {
        std::istringstream in(output);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty())
                last = line;
        return last;
    }
};

SimRun Sim(const std::string& args) {
    SimRun run;
    const std::string command = SimPath() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SimProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(SimPath()))
            GTEST_SKIP() << "cardroom-sim is not built at " << SimPath();
    }
};

TEST_F(SimProgram, BadArgumentsPrintUsageAndExitTwo) {
    const char* cases[] = {
        "",
        "--game cre --players 3 --games 1 --clients 1 --seed 1",
        "--game cre --players 4 --games 0 --clients 1 --seed 1",
        "--game cre --players 2 --games 1 --clients 3 --seed 1",
        "--game cre --players 4 --games 1 --clients 1 --seed x",
        "--game cre --players 4 --games 1 --clients 1 --seed 1 --humans sometimes",
        "--game cre --players 4 --games 1 --clients 2 --seed 1 --latency-ms 50-10",
        "--game cre --players 4 --games 1 --clients 1 --seed 1 --colour red",
        "--game cre --players 4 --games 1 --clients 1 --seed",
        "--game cre --players 4 --games 1 --clients 2 --seed 1 --humans none",
        "--game cre --players 4 --games 1 --clients 2 --seed 1 --record /tmp/x",
        "--game cre --players 4 --games 1 --clients 2 --seed 1 --authoritative --chaos 3",
        "--check-record /tmp/x --game cre",
    };
    for (const char* args : cases) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("usage: cardroom-sim"), std::string::npos) << args;
    }
}

// A server-run room's run prints its own line before the totals, its server's records pass the
// record check, and one changed record fails it by name.
TEST_F(SimProgram, AuthoritativeRunsRecordGamesTheRecordCheckJudges) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cardroom-sim-records-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const SimRun run =
        Sim("--authoritative --game sdm --players 4 --games 2 --clients 2 --seed 8 "
            "--record " +
            dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("authoritative: members=3 frames="), std::string::npos);
    EXPECT_NE(run.output.find(" leaks=0 "), std::string::npos) << run.output;
    EXPECT_EQ(run.LastLine().rfind("games=2 ", 0), 0u) << run.output;

    const SimRun check = Sim("--check-record " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.LastLine(), "checked=2 failed=0");

    std::filesystem::path first;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (first.empty() || entry.path() < first)
            first = entry.path();
    std::string text = ReadFile(first.string());
    text.replace(text.find("\"seed\":"), 7, "\"seed\":1");  // another deal than the record's
    std::ofstream(first) << text;
    const SimRun tampered = Sim("--check-record " + dir.string());
    EXPECT_EQ(tampered.exitCode, 1);
    EXPECT_NE(tampered.output.find(first.filename().string() + ": refused: write 2: "),
              std::string::npos)
        << tampered.output;
    EXPECT_EQ(tampered.LastLine(), "checked=2 failed=1");

    std::filesystem::remove_all(dir);
    EXPECT_EQ(Sim("--check-record " + dir.string()).exitCode, 2);
}

TEST_F(SimProgram, EveryGameRunsAndAnUnknownOneIsAClearError) {
    // Team games capture into "Pile0" and "Pile1": those cards are not lost either.
    for (const std::string game : {"sdm", "tbl", "mau", "cre", "rem"}) {
        const SimRun run = Sim("--game " + game +
                               " --players 4 --games 2 --clients 1 --seed 3 --humans none "
                               "--steps 400");
        EXPECT_EQ(run.exitCode, 0) << game << ": " << run.output;
        EXPECT_EQ(run.LastLine().rfind("games=", 0), 0u) << game << ": " << run.LastLine();
        EXPECT_NE(run.LastLine().find(" desyncs=0 lost_cards=0 "), std::string::npos)
            << game << ": " << run.output;
    }
    const SimRun unknown = Sim("--game poker --players 4 --games 1 --clients 1 --seed 1");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("unknown game 'poker' (the games are sdm, tbl, mau, cre, rem)"),
              std::string::npos)
        << unknown.output;
    EXPECT_NE(Sim("--help").output.find("sdm|tbl|mau|cre|rem"), std::string::npos);
}

TEST_F(SimProgram, SameSeedGivesTheSameTranscript) {
    const std::string dir = ::testing::TempDir();
    const std::string a = dir + "/sim_a.jsonl", b = dir + "/sim_b.jsonl", c = dir + "/sim_c.jsonl";
    const std::string args =
        "--game cre --players 4 --games 2 --clients 2 --seed 11 --latency-ms 5-60 --transcript ";
    ASSERT_EQ(Sim(args + a).exitCode, 0);
    ASSERT_EQ(Sim(args + b).exitCode, 0);
    const std::string first = ReadFile(a);
    EXPECT_EQ(first, ReadFile(b));
    EXPECT_EQ(first.rfind("{\"create\":{", 0), 0u);
    EXPECT_NE(first.find("\"maxPlayers\":4"), std::string::npos);
    EXPECT_NE(first.find("{\"actor\":"), std::string::npos);

    // Another seed is another run.
    ASSERT_EQ(Sim("--game cre --players 4 --games 2 --clients 2 --seed 12 --latency-ms 5-60 "
                  "--transcript " +
                  c)
                  .exitCode,
              0);
    EXPECT_NE(first, ReadFile(c));
}

TEST_F(SimProgram, TwentyGamesWithTwoHumanClientsStayInStep) {
    const SimRun run = Sim(
        "--game cre --players 4 --games 20 --clients 2 --seed 7 --humans auto --latency-ms 10-120");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string last = run.LastLine();
    EXPECT_EQ(last.rfind("games=20 ", 0), 0u) << last;
    EXPECT_NE(last.find(" desyncs=0 lost_cards=0 "), std::string::npos) << last;
    // Twenty games, twenty points.
    int total = 0;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        int seat = 0, points = 0;
        if (std::sscanf(line.c_str(), "seat %d: %d points", &seat, &points) == 2)
            total += points;
    }
    EXPECT_EQ(total, 20) << run.output;
}

TEST_F(SimProgram, ABotsEightsNoLongerGoRoundForEver) {
    // Seeds that dealt games going round for ever: with the deck empty, each player drew an
    // eight recycled from the board and named the suit it held most, which the next one
    // lacked. A bot that meets a position again names another suit, and the games end.
    for (const char* args :
         {"--players 4 --games 3 --seed 42", "--players 2 --games 2 --seed 28"}) {
        const SimRun run = Sim(std::string("--game cre --clients 1 --humans none ") + args);
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("endless"), std::string::npos) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("stall"), std::string::npos) << args << "\n" << run.output;
    }
}

TEST_F(SimProgram, AllBotRunsFinishInStep) {
    const SimRun run = Sim("--game cre --players 4 --games 30 --clients 1 --seed 21 --humans none");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.LastLine().rfind("games=30 ", 0), 0u) << run.LastLine();
    EXPECT_NE(run.LastLine().find(" desyncs=0 lost_cards=0 "), std::string::npos);
}

TEST_F(SimProgram, OfflineAndTimerHumansFinish) {
    const SimRun offline = Sim("--game cre --players 4 --games 3 --clients 1 --seed 2");
    EXPECT_EQ(offline.exitCode, 0) << offline.output;
    const SimRun timer =
        Sim("--game cre --players 2 --games 2 --clients 2 --seed 4 --humans timer");
    EXPECT_EQ(timer.exitCode, 0) << timer.output;
    EXPECT_EQ(timer.LastLine().rfind("games=2 ", 0), 0u) << timer.LastLine();
}

}  // namespace

namespace {

// A few hundred games under faults (members leaving and coming back, dropped connections,
// frozen clients, master hand-overs and departures, latency spikes, server restarts, guarded
// writes sent twice) with scripted humans that vary their moves: no desync, no lost card, no
// stuck table, every game ends, points counted once.
struct ChaosCase {
    const char* args;
    int games;
};

class SimChaos : public SimProgram, public ::testing::WithParamInterface<ChaosCase> {};

TEST_P(SimChaos, GamesEndCleanlyUnderFaults) {
    const ChaosCase& c = GetParam();
    const SimRun run = Sim(std::string(c.args) + " --games " + std::to_string(c.games));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stuck_tables=0 points_errors=0"), std::string::npos) << run.output;
    EXPECT_EQ(run.LastLine().rfind("games=" + std::to_string(c.games) + " ", 0), 0u)
        << run.LastLine();
    EXPECT_NE(run.LastLine().find("desyncs=0 lost_cards=0"), std::string::npos) << run.LastLine();
    // The faults did happen.
    for (const char* fault : {"chaos: leaves=0 ", " drops=0 ", " restarts=0 ", " duplicates=0 "})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Games, SimChaos,
    ::testing::Values(ChaosCase{"--chaos 11 --game sdm --players 4 --clients 3", 70},
                      ChaosCase{"--chaos 12 --game tbl --players 2 --clients 2", 70},
                      ChaosCase{"--chaos 13 --game mau --players 4 --clients 4", 70},
                      ChaosCase{"--chaos 14 --game tbl --players 4 --clients 2", 40},
                      ChaosCase{"--chaos 15 --game sdm --players 2 --clients 2", 40},
                      ChaosCase{"--chaos 16 --game cre --players 4 --clients 3", 40},
                      ChaosCase{"--chaos 17 --game cre --players 2 --clients 2", 40}));

// Seeds that once stopped. 265: a player back after a server restart, during its own turn,
// while the master's bot stood in for its seat, kept waiting on that turn after the bot's move
// and lost the next one.
TEST_F(SimProgram, ChaosSeedsThatOnceStoppedEndCleanly) {
    for (const char* seed : {"265"}) {
        const SimRun run = Sim(std::string("--chaos ") + seed);
        EXPECT_EQ(run.exitCode, 0) << seed << run.output;
        EXPECT_NE(run.output.find("stuck_tables=0 points_errors=0"), std::string::npos)
            << seed << run.output;
    }
}

// One seed alone picks the game, the room and the clients.
TEST_F(SimProgram, ChaosAloneIsAWholeRun) {
    const SimRun run = Sim("--chaos 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.LastLine().rfind("games=1 ", 0), 0u) << run.LastLine();
    EXPECT_EQ(Sim("--chaos 3 --clients 1").exitCode, 2);
}

}  // namespace
