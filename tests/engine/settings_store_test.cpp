/*
 * Checks that settings keep their kind and value in memory and in a JSON file, and that file
 * trouble never costs the user data or stops the program. One shared routine puts both stores
 * through the same steps; the file tests each work in a directory of their own, and open a second
 * store on it to see what really reached the disk. Other tests go through the preferences of the
 * current engine, so an EngineScope must be alive around those calls. The last ones cover the
 * default directory, the separation of engines and the ownership of the stored identity.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/engine.hpp"
#include "engine/json_file_settings_store.hpp"
#include "engine/prefs.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, so contents can be compared exactly. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on file when the
    // function returns. It creates no directories; callers do that first.
    std::ofstream(p, std::ios::binary) << text;
}

class SettingsFiles : public ::testing::Test {
  protected:
    // The process id and the test name keep parallel runs apart. The directory is cleared but not
    // created, so the store has to make it on the first write.
    SettingsFiles()
        : dir(fs::temp_directory_path() /
              ("cardroom-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
    }
    ~SettingsFiles() override { fs::remove_all(dir); }

    // Bare names, sorted because directory iteration has no fixed order. A directory that does not
    // exist yet counts as empty.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        if (fs::exists(dir))
            for (auto& e : fs::directory_iterator(dir))
                files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir;
};

// Both stores keep ints and strings apart the same way.
template <class MakeStore>
void CheckKinds(MakeStore make) {
    auto store = make();
    EXPECT_FALSE(store->HasKey("sound"));
    EXPECT_EQ(store->GetInt("sound", 1), 1);
    store->SetInt("sound", 0);
    store->SetString("playerName", "Ana");
    // The stored 0 must win over the default 1: what counts is whether the key is there, not
    // whether its value is zero.
    EXPECT_EQ(store->GetInt("sound", 1), 0);
    EXPECT_EQ(store->GetString("sound", "none"), "none") << "an int is not a string";
    EXPECT_EQ(store->GetInt("playerName", 7), 7) << "a string is not an int";
    store->SetString("sound", "loud");  // a key changes kind when set as the other kind
    // The earlier 0 must be gone and not merely hidden behind the string, so the default comes
    // back.
    EXPECT_EQ(store->GetInt("sound", -1), -1);
    store->DeleteKey("sound");
    EXPECT_FALSE(store->HasKey("sound"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("playerName"));
}

TEST(MemorySettings, IntsAndStringsAreDistinct) {
    CheckKinds([] { return std::make_unique<MemorySettingsStore>(); });
}

TEST_F(SettingsFiles, IntsAndStringsAreDistinct) {
    CheckKinds([&] { return std::make_unique<JsonFileSettingsStore>(dir); });
}

TEST_F(SettingsFiles, ANewEngineOnTheSameDirectoryReadsTheLastOnesValues) {
    {
        // The inner block ends this engine and its store before the second pair opens the
        // directory, so the values can only come from the file.
        Engine first;
        EngineScope scope(first);
        first.SetSettings(std::make_unique<JsonFileSettingsStore>(dir));
        Prefs::SetInt("roomPlayers", 4);
        // Letters outside ASCII and embedded quotes must survive the escaping in JSON.
        Prefs::SetString("playerName", "Živa \"Ž\" Ćirić");
        Prefs::SetInt("min", std::numeric_limits<int>::min());
        Prefs::SetString("number", "12");
    }
    Engine second;
    EngineScope scope(second);
    second.SetSettings(std::make_unique<JsonFileSettingsStore>(dir));
    EXPECT_EQ(Prefs::GetInt("roomPlayers"), 4);
    EXPECT_EQ(Prefs::GetString("playerName"), "Živa \"Ž\" Ćirić");
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetString("number"), "12");
    EXPECT_EQ(Prefs::GetInt("number", -1), -1) << "a string of digits stays a string";
    EXPECT_EQ(Files(), std::vector<fs::path>{"settings.json"}) << "no temporary files left";
}

TEST_F(SettingsFiles, WritesReplaceTheFileRatherThanRewriteIt) {
    JsonFileSettingsStore store(dir);
    // Each set writes the file straight away; without that there would be nothing to link to on
    // the next line.
    store.SetInt("speed", 1);
    fs::create_hard_link(dir / "settings.json", dir / "old-link");
    std::string before = ReadFile(dir / "old-link");
    store.SetInt("speed", 2);
    // Written in place, the old inode would show the new value too; a rename leaves it alone.
    EXPECT_EQ(ReadFile(dir / "old-link"), before);
    EXPECT_NE(ReadFile(dir / "settings.json"), before);
    // A new store has nothing in memory, so this reads the value from disk.
    EXPECT_EQ(JsonFileSettingsStore(dir).GetInt("speed"), 2);
}

TEST_F(SettingsFiles, ACorruptFileIsMovedAsideWithAWarningAndDefaultsApply) {
    const std::vector<std::string> corrupt = {
        "{\"sound\": 1,",        // cut off
        "",                      // empty
        "[1, 2]",                // not an object
        "{\"speed\": 1.5}",      // neither int nor string
        "{\"confirm\": true}",   //
        "{\"big\": 4294967296}"  // does not fit an int
    };
    // The directory is emptied each round, so the single file counted below belongs to this text
    // alone.
    for (const std::string& text : corrupt) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(dir / "settings.json", text);
        // The engine and its capture are set up before the store is built, so a warning given
        // while loading is caught.
        Engine engine;
        EngineScope scope(engine);
        engine.LogSink().Capture(true);
        engine.LogSink().SetEcho(false);
        JsonFileSettingsStore store(dir);
        // The cut-off text does contain "sound", but nothing is salvaged from a file that fails to
        // parse as a whole.
        EXPECT_FALSE(store.HasKey("sound")) << text;
        EXPECT_EQ(store.GetInt("sound", 1), 1) << text;
        EXPECT_TRUE(engine.LogSink().Contains("[Settings]", LogLevel::Warning)) << text;
        auto files = Files();
        // Just the renamed file: no new settings.json appears until something is set.
        ASSERT_EQ(files.size(), 1u) << text;
        EXPECT_TRUE(files[0].string().starts_with("settings.json.corrupt-")) << files[0];
        EXPECT_EQ(ReadFile(dir / files[0]), text) << "the user's file is kept as it was";

        store.SetInt("sound", 0);  // the store works on, with a fresh file
        EXPECT_EQ(JsonFileSettingsStore(dir).GetInt("sound", 1), 0) << text;
    }
}

TEST_F(SettingsFiles, AnUnwritableDirectoryIsReportedAndValuesStayInMemory) {
    fs::create_directories(dir);
    // A plain file in the way stops every user, whereas permission bits would not stop root.
    WriteFile(dir / "blocker", "x");
    Engine engine;
    EngineScope scope(engine);
    engine.LogSink().Capture(true);
    engine.LogSink().SetEcho(false);
    JsonFileSettingsStore store(dir / "blocker");  // a file where the directory should be
    store.SetString("game", "Sdm");
    // The write has failed by now, but the value is still served from memory for the rest of the
    // run.
    EXPECT_EQ(store.GetString("game"), "Sdm");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(engine.LogSink().Contains("cannot write", LogLevel::Warning));
}

TEST(SettingsDirectory, FollowsXdgConfigHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied, because setenv may invalidate the pointers getenv returned. The pointers themselves
    // are later tested only for null, to tell an unset variable from an empty one.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    ::setenv("HOME", "/home/ana", 1);
    // These checks are EXPECT and not ASSERT, so a failure still reaches the lines that restore
    // the environment.
    EXPECT_EQ(JsonFileSettingsStore::DefaultDirectory(), fs::path("/tmp/xdg/cardroom"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored unless absolute
    EXPECT_EQ(JsonFileSettingsStore::DefaultDirectory(), fs::path("/home/ana/.config/cardroom"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(JsonFileSettingsStore::DefaultDirectory(), fs::path("/home/ana/.config/cardroom"));
    oldXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(EngineSettings, EachEngineHasItsOwnInMemoryStore) {
    Engine a, b;
    {
        EngineScope scope(a);
        Prefs::SetInt("sound", 0);
    }
    // Neither engine was given a store, so what was set under the first must not be visible here.
    EngineScope scope(b);
    EXPECT_FALSE(Prefs::HasKey("sound"));
    EXPECT_EQ(a.Settings().GetInt("sound", 1), 0);
}

}  // namespace

namespace {

// Two programs on one settings directory: only the first goes online under the stored
// identity, until it stops (a crash included, the lock goes with the process).
TEST_F(SettingsFiles, OnlyOneProgramAtATimeOwnsTheStoredIdentity) {
    // Held by pointer so that it can be destroyed halfway, which releases the lock as a program's
    // exit would.
    auto first = std::make_unique<Platform::JsonFileSettingsStore>(dir);
    Platform::JsonFileSettingsStore second(dir);
    EXPECT_TRUE(first->OwnsIdentity());
    // Both stores live in one process here, so the lock has to tell two holders apart even within
    // a process.
    EXPECT_FALSE(second.OwnsIdentity());
    first.reset();
    EXPECT_FALSE(second.OwnsIdentity()) << "decided once per run";
    // A store opened after the release gets the identity, while the second one keeps its earlier
    // answer.
    Platform::JsonFileSettingsStore third(dir);
    EXPECT_TRUE(third.OwnsIdentity());
}

}  // namespace
