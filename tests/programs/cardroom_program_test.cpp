/*
 * Starts the built cardroom binary as a child process and judges it from outside: by exit code,
 * log text, screenshots and the tree dumps its scripts write. Each test passes an argument string
 * and Options to Cardroom, which returns a Run only once the child has ended, so files the child
 * wrote are complete when read. The two screenshot tests use the virtual display; the others take
 * their options from NoDisplay. Tests that are not about the room server add kNoServer, while the
 * server tests tell hosting, joining and reusing apart by the endpoints in the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"

namespace {

using CardroomTest::Cardroom;
using CardroomTest::ConfigWith;
using CardroomTest::FreshDirectory;
using CardroomTest::ReadFile;
using CardroomTest::WriteFile;

// Nothing listens on the discard port: the lobby stays unconnected, and runs in parallel do not
// share the embedded server.
const std::string kNoServer = " --server 127.0.0.1:9";

// With an empty configHome, Cardroom makes a fresh settings directory, so nothing one run saves
// reaches another. verbose keeps its default of true, which the tests that count [debug] lines
// rely on.
CardroomTest::Options NoDisplay(const std::filesystem::path& configHome = {}) {
    CardroomTest::Options options;
    options.display = false;
    options.configHome = configHome;
    return options;
}

// A width and height of 0 mean that the file was not recognised as a PNG; bytes is filled in
// either case.
struct Png {
    std::uint32_t width = 0, height = 0;
    std::size_t bytes = 0;
};

Png ReadPng(const std::filesystem::path& file) {
    const std::string data = ReadFile(file);
    Png png;
    png.bytes = data.size();
    // The width sits at bytes 16 to 19 and the height at 20 to 23, so 24 bytes are the least that
    // can be decoded. The letters start at index 1 because the first signature byte is not a
    // letter. A missing file reads as an empty string and also leaves here, with 0 in every field.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return png;
    // PNG stores its integers with the high byte first. Each char passes through uint8_t because a
    // signed char of 0x80 or more would smear ones over the higher bits. The bytes 00 00 05 00
    // give 5 << 8 = 1280.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(data[at])) << 24) |
               (std::uint32_t(std::uint8_t(data[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(data[at + 2])) << 8) | std::uint8_t(data[at + 3]);
    };
    png.width = be32(16);
    png.height = be32(20);
    return png;
}

// A flat 1280 x 720 picture compresses to a few kilobytes; anything drawn is far bigger.
constexpr std::size_t kDrawnPngBytes = 20000;

// Active cards are named by suit and rank ("3-12"); lines of the tree dump hold one name each.
// Counts the cards under every object whose name starts with `pile`.
int CardsIn(const std::string& tree, const std::string& pile) {
    std::istringstream in(tree);
    // The whole line must match: "  3-12" counts as a card, "3-123" or a name with more text
    // behind it does not.
    const std::regex card(R"(^( *)\d-\d{1,2}$)");
    int count = 0;
    // npos means that no pile is open; otherwise this is the indentation of the pile whose
    // children are being counted.
    std::size_t pileDepth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
        const std::size_t depth = line.find_first_not_of(' ');
        // A line indented no deeper than the pile has left it. With the pile at 4 spaces, a line
        // at 6 still belongs to it and the next one at 4 closes it. This comes before the name
        // check, so that a sibling matching the same prefix can open in its turn.
        if (pileDepth != std::string::npos && depth <= pileDepth)
            pileDepth = std::string::npos;
        // Only the start of the name is compared, so several objects can add to one total. The
        // dump must hold no blank line: depth would be npos and compare would throw.
        if (line.compare(depth, pile.size(), pile) == 0) {
            pileDepth = depth;
            continue;
        }
        if (pileDepth != std::string::npos && std::regex_match(line, card))
            ++count;
    }
    return count;
}

class CardroomProgram : public ::testing::Test {
  protected:
    // A skip raised in SetUp keeps the test body from running, so a build without the program
    // reports skipped tests, not failures.
    void SetUp() override {
        if (!std::filesystem::exists(CardroomTest::ProgramPath()))
            GTEST_SKIP() << "cardroom is not built at " << CardroomTest::ProgramPath();
    }
    void NeedDisplay() {
        if (CardroomTest::Display().empty())
            GTEST_SKIP() << "no virtual display (is the xvfb package installed?)";
    }
};

TEST_F(CardroomProgram, LobbyScreenshotShowsTheLobby) {
    NeedDisplay();
    const auto dir = FreshDirectory("lobby");
    const auto shot = dir / "lobby.png";
    const auto tree = dir / "tree.txt";
    // This script has no quit. The run has to end by itself once the screenshot options are
    // served; otherwise timeout would stop it and its exit code 124 would fail the check below.
    WriteFile(dir / "script", "at 0.5 dump " + tree.string() + "\n");
    const auto run = Cardroom("--screenshot " + shot.string() + " --after 1 --script " +
                              (dir / "script").string() + kNoServer);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Png png = ReadPng(shot);
    EXPECT_EQ(png.width, 1280u);
    EXPECT_EQ(png.height, 720u);
    EXPECT_GT(png.bytes, kDrawnPngBytes) << "the picture looks blank";
    const std::string text = ReadFile(tree);
    for (const char* label : {"\"Play Against Computer\"", "JoinRandomRoomButton", "CreToggle",
                              "UsernameInputField", "\"Version 2\""})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
    // The search takes in both lines with their indentation, because "Room" alone would also be
    // found in JoinRandomRoomButton, which the loop above requires.
    EXPECT_EQ(text.find("RoomCanvas\n  Room\n"), std::string::npos) << "the room screen is open";
}

TEST_F(CardroomProgram, OfflineCrazyEightsTableHasCards) {
    NeedDisplay();
    const auto dir = FreshDirectory("table");
    const auto shot = dir / "table.png";
    const auto tree = dir / "tree.txt";
    WriteFile(dir / "script",
              "at 4\nscreenshot " + shot.string() + "\ndump " + tree.string() + "\nquit\n");
    const auto run = Cardroom("--scene offline:cre:4 --seed 3 --script " +
                              (dir / "script").string() + kNoServer);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(ReadPng(shot).bytes, kDrawnPngBytes);
    // Four seconds in, the deal is under way: cards in the deck, on the board and in hands.
    const std::string text = ReadFile(tree);
    EXPECT_NE(text.find("CreTable"), std::string::npos) << text;
    EXPECT_GT(CardsIn(text, "Deck"), 0) << text;
    EXPECT_GT(CardsIn(text, "Board"), 0) << text;
    EXPECT_GT(CardsIn(text, "Hand"), 0) << text;
    // Cards move between the piles while the deal runs, so the single piles are only checked for
    // not being empty and the firm lower bound is put on their sum.
    EXPECT_GE(CardsIn(text, "Deck") + CardsIn(text, "Board") + CardsIn(text, "Hand"), 50) << text;
}

TEST_F(CardroomProgram, HeadlessRunsWithoutDisplay) {
    // The frame limit is what ends this run. Should it be ignored, timeout would step in after the
    // default 60 seconds and the exit code would be 124.
    const auto run = Cardroom("--headless --frames 30" + kNoServer, NoDisplay());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(CardroomProgram, HeadlessWithoutLimitEndsOnTerminate) {
    CardroomTest::Options options = NoDisplay();
    // No frame or time limit is given, so the signal after 2 seconds is the only way out.
    // terminate makes timeout pass on the program's own exit code: 0 shows that it handled SIGTERM
    // and left normally, whereas dying from the signal would give 143.
    options.timeoutSeconds = 2;
    options.terminate = true;
    const auto run = Cardroom("--headless" + kNoServer, options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(CardroomProgram, WindowWithoutDisplayPointsToHeadless) {
    const auto run = Cardroom(kNoServer, NoDisplay());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(run.Says("no display; run with --headless")) << run.output;
}

TEST_F(CardroomProgram, ScriptPlaysAnOfflineCrazyEightsGame) {
    // Through the lobby as a person would: the game, then the offline room; the bots and the
    // turn timer play the seats on virtual time.
    const auto dir = FreshDirectory("script");
    // "at" names a moment of the run and "wait" a pause after the previous step. The quit at 120
    // comes before the --seconds limit of 300, so the dump is written first. Those 120 virtual
    // seconds must fit into the 60 real seconds that Options allows by default.
    WriteFile(dir / "script",
              "# choose Crazy Eights and play offline\n"
              "at 0.5 click @CreToggle\n"
              "wait 0.5\n"
              "click @CreateOfflineRoomButton\n"
              "at 120\n"
              "dump " +
                  (dir / "tree.txt").string() +
                  "\n"
                  "quit\n");
    const auto run = Cardroom(
        "--headless --seconds 300 --seed 5 --script " + (dir / "script").string() + kNoServer,
        NoDisplay());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GE(run.Count("[debug] Dropped"), 10) << run.output;
    const std::string tree = ReadFile(dir / "tree.txt");
    EXPECT_NE(tree.find("CreTable"), std::string::npos) << tree;
}

std::string Loopback(unsigned short port) {
    return "127.0.0.1:" + std::to_string(port);
}

TEST_F(CardroomProgram, ChoosesTheRoomServer) {
    // The command line wins over the settings; with no server configured, the embedded one is
    // hosted on the asked port (each case its own, so that parallel runs never share one).
    const unsigned short stored = CardroomTest::FreePort(), asked = CardroomTest::FreePort(),
                         unused = CardroomTest::FreePort();
    ASSERT_TRUE(stored != 0 && asked != 0 && unused != 0) << "no free loopback port";
    // The settings are the members inside the JSON braces, and each expected text must occur in
    // the output. The first three cases name a server by setting or flag, which counts even beside
    // a host port. The last two name none and so must host, with the flag beating the setting.
    struct Case {
        std::string settings;
        std::string args;
        std::vector<std::string> expected;
    } cases[] = {
        {"\"server\": \"127.0.0.1:9\"", "", {"not connected to the room server at 127.0.0.1:9"}},
        {"\"server\": \"" + Loopback(unused) + "\"",
         "--server 127.0.0.1:9",
         {"not connected to the room server at 127.0.0.1:9"}},
        {"\"server\": \"127.0.0.1:9\", \"hostPort\": " + std::to_string(stored),
         "--host-port " + std::to_string(asked),
         {"not connected to the room server at 127.0.0.1:9"}},
        {"\"hostPort\": " + std::to_string(stored),
         "",
         {"hosting the room server on " + Loopback(stored),
          "connected to the room server at " + Loopback(stored)}},
        {"\"hostPort\": " + std::to_string(unused),
         "--host-port " + std::to_string(asked),
         {"hosting the room server on " + Loopback(asked),
          "connected to the room server at " + Loopback(asked)}},
    };
    for (const Case& c : cases) {
        const auto run =
            Cardroom("--headless --frames 90 " + c.args, NoDisplay(ConfigWith(c.settings)));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (const std::string& line : c.expected)
            EXPECT_TRUE(run.Says(line)) << c.settings << " " << c.args << "\n" << run.output;
        // 7350 is the default port, so its absence shows that no case fell back to it.
        EXPECT_FALSE(run.Says("7350")) << c.settings << " " << c.args << "\n" << run.output;
    }
}

TEST_F(CardroomProgram, HostPortZeroHostsOnAFreePortAndSaysWhich) {
    const auto run = Cardroom("--headless --frames 90 --host-port 0", NoDisplay());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch found;
    // A failed match has to stop the test, since found[1] is used below. The captures are
    // iterators into run.output, so run must stay alive and unchanged while they are read.
    ASSERT_TRUE(std::regex_search(run.output, found,
                                  std::regex(R"(hosting the room server on 127\.0\.0\.1:(\d+))")))
        << run.output;
    EXPECT_NE(found[1].str(), "0") << run.output;
    EXPECT_TRUE(run.Says("connected to the room server at 127.0.0.1:" + found[1].str()))
        << run.output;
}

TEST_F(CardroomProgram, UsesTheRoomServerAlreadyOnItsPort) {
    // A second program asked for a taken port plays on the server that holds it.
    const unsigned short port = CardroomTest::FreePort();
    ASSERT_NE(port, 0) << "no free loopback port";
    CardroomTest::Options first = NoDisplay();
    // The host lives for 8 seconds. Even if the wait below takes its full 6, about 2 remain for
    // the second run to find the server and connect.
    first.timeoutSeconds = 8;
    first.terminate = true;
    // The lambda borrows port and first. That holds even if the assertion below returns early,
    // because the future of std::async waits for its thread when destroyed, and it is destroyed
    // before them.
    auto host = std::async(std::launch::async, [&] {
        return Cardroom("--headless --host-port " + std::to_string(port), first);
    });
    ASSERT_TRUE(CardroomTest::WaitFor([&] { return CardroomTest::PortAccepts(port); }, 6))
        << "the first run hosts nothing";
    const auto second =
        Cardroom("--headless --frames 90 --host-port " + std::to_string(port), NoDisplay());
    // The host's output is only handed over when its process ends, so this blocks until its
    // timeout has fired.
    const auto hosting = host.get();
    EXPECT_TRUE(hosting.Says("hosting the room server on " + Loopback(port))) << hosting.output;
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.Says("using the room server already on " + Loopback(port))) << second.output;
    EXPECT_TRUE(second.Says("connected to the room server at " + Loopback(port))) << second.output;
}

TEST_F(CardroomProgram, DefaultsToTheEmbeddedServerOn7350) {
    // Hosted there, or the one another program already hosts there is used; a "hostPort"
    // setting that is no port leaves the default in place.
    for (const std::string settings : {"", "\"hostPort\": 70000"}) {
        const auto run = Cardroom("--headless --frames 90", NoDisplay(ConfigWith(settings)));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const bool hosted = run.Says("hosting the room server on 127.0.0.1:7350");
        EXPECT_TRUE(hosted || run.Says("using the room server already on 127.0.0.1:7350"))
            << settings << "\n"
            << run.output;
        // A server held by another program may stop while this run is joining it, so the
        // connection is only demanded when this run is the host.
        if (hosted) {
            EXPECT_TRUE(run.Says("connected to the room server at 127.0.0.1:7350")) << run.output;
        }
        if (!settings.empty()) {
            EXPECT_TRUE(run.Says("the \"hostPort\" setting is not a port: 70000")) << run.output;
        }
    }
}

TEST_F(CardroomProgram, BadInputIsRefusedWithExitTwo) {
    const auto dir = FreshDirectory("bad");
    WriteFile(dir / "unknown", "at 1 jump 3 4\n");
    WriteFile(dir / "point", "click 10\n");
    WriteFile(dir / "key", "key F13\n");
    WriteFile(dir / "extra", "quit now\n");
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--frames 10", "--frames needs --headless"},
        {"--headless --frames x", "bad value for --frames"},
        {"--scene offline:cre:3", "bad value for --scene"},
        {"--scene offline:xyz:4", "bad value for --scene"},
        {"--server nowhere", "bad value for --server"},
        {"--host-port 65536", "bad value for --host-port"},
        {"--host-port -1", "bad value for --host-port"},
        {"--host-port 80x", "bad value for --host-port"},
        {"--colour red", "unknown argument --colour"},
        {"--script", "--script needs a value"},
        {"--headless --script " + (dir / "missing").string(), "cannot read the script"},
        {"--headless --script " + (dir / "unknown").string(), "unknown:1: unknown command jump"},
        {"--headless --script " + (dir / "point").string(), "point:1: click needs X Y"},
        {"--headless --script " + (dir / "key").string(), "key:1: unknown key F13"},
        {"--headless --script " + (dir / "extra").string(), "extra:1: unexpected \"now\""},
    };
    for (const Case& c : cases) {
        // substr(1) drops the leading space of kNoServer. The case's arguments go last, so that a
        // bare "--script" ends the command line without a value, and "--server nowhere" has to be
        // refused even after a valid --server.
        const auto run = Cardroom(kNoServer.substr(1) + " " + c.args, NoDisplay());
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_TRUE(run.Says(c.message)) << c.args << "\n" << run.output;
    }
}

}  // namespace
