// How cardroom starts and stops: the command line, the signals, the log level, the settings it
// falls back from and the seed of its own generator.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// verbose is off here, so that the log level follows from each test's own flags and settings
// alone.
CardroomTest::Options Headless(const std::filesystem::path& configHome = {}) {
    CardroomTest::Options options;
    options.display = false;
    options.verbose = false;
    options.configHome = configHome;
    return options;
}

nlohmann::json Settings(const std::filesystem::path& configHome) {
    const std::string text = ReadFile(configHome / "cardroom" / "settings.json");
    // The last argument turns parse exceptions off. A missing or broken file gives a discarded
    // value, for which is_object() is false, so Stored answers with an empty string.
    return nlohmann::json::parse(text, nullptr, false);
}

std::string Stored(const nlohmann::json& settings, const std::string& key) {
    // contains must come before the lookup, because operator[] on a const json object requires the
    // key to exist. A value of another type counts as absent.
    return settings.is_object() && settings.contains(key) && settings[key].is_string()
               ? settings[key].get<std::string>()
               : std::string();
}

class CardroomStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(CardroomTest::ProgramPath()))
            GTEST_SKIP() << "cardroom is not built at " << CardroomTest::ProgramPath();
    }
};

TEST_F(CardroomStartup, CommandLineAnswersWithoutStarting) {
    // Every text in says must occur in the output, which holds stdout and stderr together.
    struct Case {
        std::string args;
        int exitCode;
        std::vector<std::string> says;
    } cases[] = {
        {"--version", 0, {"cardroom ", "(application version 2)"}},
        {"--help", 0, {"usage: cardroom", "--version", "--verbose", "--host-port"}},
        {"-h", 0, {"usage: cardroom"}},
        // An unknown flag is named as one, whether a value follows or not, with the usage.
        {"--colour", 2, {"unknown argument --colour", "usage: cardroom"}},
        {"--headless --colour", 2, {"unknown argument --colour", "usage: cardroom"}},
        {"--colour red", 2, {"unknown argument --colour", "usage: cardroom"}},
        {"lobby", 2, {"unknown argument lobby", "usage: cardroom"}},
        {"--seed", 2, {"--seed needs a value", "usage: cardroom"}},
        {"--size 1280", 2, {"bad value for --size: 1280", "usage: cardroom"}},
        {"--size 100x100", 2, {"bad value for --size: 100x100"}},
        {"--size 1920x1080x2", 2, {"bad value for --size: 1920x1080x2"}},
    };
    for (const Case& c : cases) {
        const auto run = Cardroom(c.args, Headless());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        for (const std::string& text : c.says)
            EXPECT_TRUE(run.Says(text)) << c.args << ": " << text << "\n" << run.output;
        // Only a known flag may be called short of a value. "--colour" at the end of the line has
        // none either, but must be reported as unknown.
        if (c.args != "--seed") {
            EXPECT_FALSE(run.Says("needs a value")) << c.args << "\n" << run.output;
        }
        // Nothing started: no log line, no settings file.
        EXPECT_FALSE(run.Says("[info]")) << c.args << "\n" << run.output;
    }
    const auto version = Cardroom("--version", Headless());
    // One newline in the merged output means that the version is the only line printed on either
    // stream.
    EXPECT_EQ(std::count(version.output.begin(), version.output.end(), '\n'), 1) << version.output;
}

TEST_F(CardroomStartup, SignalClosesTheWindowCleanly) {
    if (CardroomTest::Display().empty())
        GTEST_SKIP() << "no virtual display (is the xvfb package installed?)";
    for (const std::string signal : {"INT", "TERM"}) {
        // Each pass hosts on its own port, so the second does not depend on how soon the first
        // one's port is free again.
        const unsigned short port = CardroomTest::FreePort();
        ASSERT_NE(port, 0) << "no free loopback port";
        const auto dir = FreshDirectory("signal");
        // The path is kept because the settings are read back after the run; a directory made
        // inside Cardroom would not be known here.
        const auto config = ConfigWith("");
        // The name typed just before the signal is what the next start finds.
        WriteFile(dir / "script", "at 0.5 click @UsernameInputField\ntext Zed\n");
        CardroomTest::Options options;
        options.configHome = config;
        options.verbose = false;
        // The signal comes 6 real seconds after the start, which must leave time for the window to
        // open and the script to type from 0.5 on. With terminate set, 0 is the program's own exit
        // code; death by the signal would show as 130 for INT or 143 for TERM.
        options.timeoutSeconds = 6;
        options.terminate = true;
        options.signal = signal;
        const auto run = Cardroom(
            "--host-port " + std::to_string(port) + " --script " + (dir / "script").string(),
            options);
        const std::string endpoint = "127.0.0.1:" + std::to_string(port);
        EXPECT_EQ(run.exitCode, 0) << signal << "\n" << run.output;
        EXPECT_TRUE(run.Says("closing on SIG" + signal)) << run.output;
        EXPECT_TRUE(run.Says("hosting the room server on " + endpoint)) << run.output;
        EXPECT_TRUE(run.Says("stopped the room server on " + endpoint)) << run.output;
        const std::string name = Stored(Settings(config), "playerName");
        // The typed letters are added to the offered name, so both ends are checked while whatever
        // lies between stays open. Finding them in the file shows that the name was saved although
        // the run ended by a signal.
        EXPECT_TRUE(name.starts_with("Guest") && name.ends_with("Zed")) << name;
    }
}

TEST_F(CardroomStartup, UnknownAvatarOrCountryFallsBackToTheDefaultAndSaysSo) {
    const auto config = ConfigWith(R"("avatar": "no_such_face", "country": "Atlantis")");
    const auto run = Cardroom("--headless --frames 30" + kNoServer, Headless(config));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("[warning] the \"avatar\" setting names no picture: \"no_such_face\""))
        << run.output;
    EXPECT_TRUE(run.Says(
        "[warning] the \"country\" setting names no picture: \"Atlantis\"; using \"Iceland\""))
        << run.output;
    // The replacements are written back, so the file is read again after the run. The country has
    // a fixed default to compare with; for the avatar it is enough that some other name took the
    // place of the unknown one.
    const nlohmann::json stored = Settings(config);
    EXPECT_EQ(Stored(stored, "country"), "Iceland");
    const std::string avatar = Stored(stored, "avatar");
    EXPECT_FALSE(avatar.empty() || avatar == "no_such_face") << avatar;

    // What took their place are pictures the next start knows.
    const auto again = Cardroom("--headless --frames 30" + kNoServer, Headless(config));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(again.Says("setting names no picture")) << again.output;
    EXPECT_EQ(Stored(Settings(config), "avatar"), avatar);
}

TEST_F(CardroomStartup, DebugLinesOnlyWhenAskedFor) {
    // A two-player Crazy Eights table against a bot, a minute on virtual time.
    const std::string game = "--headless --seconds 60 --seed 5 --scene offline:cre:2" + kNoServer;
    // The flag carries its own leading space, since it is appended straight to the game's
    // arguments. The setting is a number here: 0 leaves the debug lines off like a missing
    // setting, 1 turns them on like --verbose.
    struct Case {
        std::string settings;
        std::string flag;
        bool debug;
    } cases[] = {
        {"", "", false},
        {R"("verbose": 0)", "", false},
        {"", " --verbose", true},
        {R"("verbose": 1)", "", true},
    };
    for (const Case& c : cases) {
        const auto run = Cardroom(game + c.flag, Headless(ConfigWith(c.settings)));
        ASSERT_EQ(run.exitCode, 0) << c.settings << c.flag << "\n" << run.output;
        if (c.debug) {
            // A minute of play must give at least five such lines, so one stray debug line would
            // not pass for a working log level.
            EXPECT_GE(run.Count("[debug] Dropped"), 5) << c.settings << c.flag << "\n"
                                                       << run.output;
        } else {
            // No debug line of any kind may appear here, not just no "Dropped". The [info] line
            // required next shows that logging itself works, so that an empty output cannot pass
            // as a quiet one.
            EXPECT_EQ(run.Count("[debug]"), 0) << c.settings << c.flag << "\n" << run.output;
            EXPECT_TRUE(run.Says("[info] not connected to the room server")) << run.output;
        }
    }
}

TEST_F(CardroomStartup, ProgramsStartedTogetherGetDifferentNames) {
    // The first start offers a random "Guest" name; three started in the same instant each
    // draw their own.
    std::vector<std::filesystem::path> configs;
    std::vector<std::future<CardroomTest::Run>> runs;
    // All directories are made on this thread before any run starts. As each run is given its own,
    // Cardroom creates none inside the threads.
    for (int i = 0; i < 3; ++i)
        configs.push_back(ConfigWith(""));
    for (const auto& config : configs) {
        // launch::async starts a thread right away. The default policy may put the call off until
        // get(), and the programs would then run one after another. The path is captured by copy,
        // so the thread does not depend on the loop variable.
        runs.push_back(std::async(std::launch::async, [config] {
            return Cardroom("--headless --frames 30" + kNoServer, Headless(config));
        }));
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // get() waits for the process to end, and only then is its settings file complete. The
        // shared index pairs each run with its directory.
        const auto run = runs[i].get();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string name = Stored(Settings(configs[i]), "playerName");
        EXPECT_TRUE(name.starts_with("Guest")) << name;
        names.insert(name);
    }
    // The set drops duplicates, so two programs drawing the same name would leave 2 entries.
    EXPECT_EQ(names.size(), 3u);

    // --seed still fixes it.
    const auto a = ConfigWith(""), b = ConfigWith("");
    for (const auto& config : {a, b})
        EXPECT_EQ(
            Cardroom("--headless --frames 30 --seed 9" + kNoServer, Headless(config)).exitCode, 0);
    EXPECT_EQ(Stored(Settings(a), "playerName"), Stored(Settings(b), "playerName"));
}

}  // namespace
