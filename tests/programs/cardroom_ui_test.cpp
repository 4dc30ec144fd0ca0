// The window as a person uses it, under a private Xvfb: every step is a scripted click, drag or
// key on the lobby and the tables, checked through the log and the scene dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/cardroom_ui_log.hpp"

namespace {

using CardroomTest::Cardroom;
using CardroomTest::FreshDirectory;
using CardroomTest::ReadFile;
using CardroomTest::WriteFile;

// Nothing listens on the discard port: offline runs stay off any room server.
const std::string kNoServer = " --server 127.0.0.1:9";

class CardroomUi : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = CardroomTest::WindowMissing(); !why.empty())
            GTEST_SKIP() << why;
    }
};

TEST_F(CardroomUi, LanguageSwitchRelabelsTheLobby) {
    const auto dir = FreshDirectory("language");
    const auto before = dir / "before.txt", after = dir / "after.txt";
    WriteFile(dir / "script", "at 0.5 dump " + before.string() +
                                  "\n"
                                  "click @SettingsButton\nwait 0.3\n"
                                  "click @LanguageButton\nwait 0.3\n"
                                  "click @SlovenianButton\nwait 0.3\n"
                                  "click @CloseButton\nwait 0.3\n"
                                  "dump " +
                                  after.string() + "\nquit\n");
    const auto run = Cardroom("--script " + (dir / "script").string() + kNoServer);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string was = ReadFile(before), is = ReadFile(after);
    EXPECT_EQ(CardroomTest::TextOf(was, "OfflineRoomLabel"), "Play Against Computer") << was;
    EXPECT_EQ(CardroomTest::TextOf(is, "OfflineRoomLabel"), "Igraj proti računalniku") << is;
    EXPECT_EQ(CardroomTest::TextOf(is, "SettingsLabel"), "Nastavitve") << is;
    EXPECT_EQ(CardroomTest::TextOf(is, "SdmLabel"), "Sedmice") << is;
    EXPECT_EQ(is.find("SettingsDialog"), std::string::npos) << "the dialog stayed open\n" << is;
}

TEST_F(CardroomUi, CountryFilterNarrowsTheFlags) {
    const auto dir = FreshDirectory("country");
    // The filter keeps what it is given; each step types more or takes some back.
    struct Step {
        std::string keys;
        std::vector<std::string> flags;
        bool every = false;  // the whole list
    } steps[] = {
        {"text slo", {"Slovakia", "Slovenia"}},
        {"text v", {"Slovakia", "Slovenia"}},
        {"text e", {"Slovenia"}},
        {"text x", {}},
        {"key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
         "key Backspace",
         {},
         true},
        {"text ÅLAND", {"Åland Islands"}},
    };
    std::string script = "at 0.5 click @CountryImage\nwait 0.3\nclick @FilterInputField\n";
    for (std::size_t i = 0; i < std::size(steps); ++i)
        script += steps[i].keys + "\nwait 0.2\ndump " + (dir / std::to_string(i)).string() + "\n";
    WriteFile(dir / "script", script + "quit\n");
    const auto run = Cardroom("--script " + (dir / "script").string() + kNoServer);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const std::string tree = ReadFile(dir / std::to_string(i));
        const auto flags = CardroomTest::ChildrenIn(tree, "Toggles");
        if (steps[i].every)
            EXPECT_GT(flags.size(), 200u) << "after step " << i << "\n" << tree;
        else
            EXPECT_EQ(flags, steps[i].flags) << "after step " << i << "\n" << tree;
    }
}

// One offline game of each kind, chosen in the lobby by clicks. The window runs on the real
// clock, where a bot move takes about a second; the same script on virtual time (headless, the
// same scenes and input) plays on for many moves in a second of wall time.
struct OfflineGame {
    std::string toggle;
    std::string table;
    std::string turn;             // the state of the first player's turn, after the deal
    std::set<std::string> moves;  // the states a player's move leads to
};

void PrintTo(const OfflineGame& game, std::ostream* out) {
    *out << game.table;
}

class CardroomUiOffline : public CardroomUi, public ::testing::WithParamInterface<OfflineGame> {};

std::string OfflineScript(const OfflineGame& game, double dumpAt,
                          const std::filesystem::path& tree) {
    return "at 0.3 click @" + game.toggle +
           "\n"
           "wait 0.2\n"
           "click @FastSpeedToggle\n"
           "wait 0.2\n"
           "click @CreateOfflineRoomButton\n"
           "at " +
           std::to_string(dumpAt) + " dump " + tree.string() + "\nquit\n";
}

TEST_P(CardroomUiOffline, StartsFromTheLobbyAndPlaysTenMoves) {
    const OfflineGame& game = GetParam();
    const auto dir = FreshDirectory("offline");

    // In the window: the lobby's clicks open the table, the cards are dealt, the first player
    // is on turn.
    WriteFile(dir / "window", OfflineScript(game, 6, dir / "window.txt"));
    const auto window = Cardroom("--seed 3 --script " + (dir / "window").string() + kNoServer);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    EXPECT_TRUE(window.Says("screen Room")) << window.output;
    const std::string table = ReadFile(dir / "window.txt");
    EXPECT_NE(table.find(game.table), std::string::npos) << table;
    EXPECT_EQ(table.find("CreateOfflineRoomButton"), std::string::npos) << "still on the lobby";
    EXPECT_GE(CardroomTest::CountStates(window.output, {game.turn}), 1) << window.output;

    // The same clicks on virtual time: ten moves and more.
    WriteFile(dir / "headless", OfflineScript(game, 90, dir / "headless.txt"));
    CardroomTest::Options noDisplay;
    noDisplay.display = false;
    const auto headless = Cardroom(
        "--headless --seconds 200 --seed 3 --script " + (dir / "headless").string() + kNoServer,
        noDisplay);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_GE(CardroomTest::CountStates(headless.output, game.moves), 10) << headless.output;
    EXPECT_NE(ReadFile(dir / "headless.txt").find(game.table), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    FiveGames, CardroomUiOffline,
    ::testing::Values(OfflineGame{"SdmToggle", "SdmTable", "Play", {"Played", "Surrended"}},
                      OfflineGame{"TblToggle", "TblTable", "Play", {"Given", "Taken"}},
                      OfflineGame{"MauToggle",
                                  "MauTable",
                                  "Play",
                                  {"Dropped", "DroppedJack", "Passed", "Taken", "Surrended"}},
                      OfflineGame{
                          "CreToggle", "CreTable", "Play", {"Dropped", "DroppedEight", "Taken"}},
                      OfflineGame{"RemToggle", "RemTable", "Take", {"Took"}}),
    [](const auto& info) { return info.param.table; });

TEST_F(CardroomUi, TwoWindowsPlayOneOnlineGame) {
    // The first window hosts the room server on a port of its own; the second is pointed at it.
    const unsigned short port = CardroomTest::FreePort();
    ASSERT_NE(port, 0) << "no free loopback port";
    const std::string at = "127.0.0.1:" + std::to_string(port);

    const CardroomTest::OnlineWindowsTurn turn;
    const auto dir = FreshDirectory("online");
    // Two seats, fast pace, a random room: the first creates it, the second joins.
    auto script = [&](const std::string& name, double joinAt, double quitAt) {
        WriteFile(dir / name,
                  "at 0.5 click @FourPlayersToggle\n"
                  "wait 0.2\n"
                  "click @FastSpeedToggle\n"
                  "at " +
                      std::to_string(joinAt) +
                      " click @JoinRandomRoomButton\n"
                      "at " +
                      std::to_string(quitAt) + " quit\n");
        return (dir / name).string();
    };
    const std::string first = script("first", 1.0, 19), second = script("second", 1.5, 17);
    CardroomTest::Display();  // started once, before the two runs share it
    auto host = std::async(std::launch::async, [&] {
        return Cardroom("--seed 1 --host-port " + std::to_string(port) + " --script " + first);
    });
    ASSERT_TRUE(CardroomTest::WaitFor([&] { return CardroomTest::PortAccepts(port); }, 20))
        << "the first window hosts nothing";
    const auto guest = Cardroom("--seed 2 --server " + at + " --script " + second);
    const auto hosting = host.get();
    ASSERT_EQ(hosting.exitCode, 0) << hosting.output;
    ASSERT_EQ(guest.exitCode, 0) << guest.output;
    ASSERT_TRUE(hosting.Says("hosting the room server on " + at)) << hosting.output;
    EXPECT_TRUE(guest.Says("connected to the room server at " + at)) << guest.output;
    EXPECT_TRUE(hosting.Says("event Room|SdmTable|Players2")) << hosting.output;

    // Both windows follow the same game: the same states at the same steps, moves among them.
    // A window whose game starts late (a loaded machine) begins at the room's current state, as
    // a late joiner does, so the two are compared from the later first step on.
    const auto a = CardroomTest::StateLines(hosting.output);
    const auto b = CardroomTest::StateLines(guest.output);
    auto firstStep = [](const std::vector<CardroomTest::StateLine>& lines) {
        for (const auto& line : lines)
            if (line.step >= 1)
                return line.step;
        return 0;
    };
    const int from = std::max({1, firstStep(a), firstStep(b)}), to = from + 5;
    ASSERT_LE(from, 4) << "the guest's game started late\n" << guest.output;
    std::vector<CardroomTest::StateLine> inA, inB;
    for (const auto& line : a)
        if (line.step >= from && line.step <= to)
            inA.push_back(line);
    for (const auto& line : b)
        if (line.step >= from && line.step <= to)
            inB.push_back(line);
    EXPECT_EQ(inA.size(), static_cast<std::size_t>(to - from + 1)) << hosting.output;
    EXPECT_EQ(inA, inB) << hosting.output << "\n----\n" << guest.output;
    EXPECT_GE(CardroomTest::CountStates(hosting.output, {"Played", "Surrended"}), 2)
        << hosting.output;
}

}  // namespace
