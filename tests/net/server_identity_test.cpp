// Who owns a nickname, and who can find a room: the server core on its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "net/binding_table.hpp"
#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

using ::testing::SizeIs;

// In seconds, the unit of the test clock.
constexpr std::int64_t kDay = 24 * 3600;

// A table small enough to fill with three nicknames. The quota per address is raised to 100
// because these tests send all their hellos from one address and would otherwise risk being
// refused for that reason instead.
Net::ServerLimits SmallTable() {
    Net::ServerLimits limits;
    limits.maxNicknames = 3;
    limits.nicknameIdleDays = 30;
    limits.newNicknamesPerAddressPerHour = 100;
    return limits;
}

// Puts the server on a clock that the tests move by hand, so that days of idle time pass in one
// addition. The clock function reads the member on each call, so a change to it takes effect at
// once.
class IdentityTest : public ServerCoreTest {
  protected:
    explicit IdentityTest(Net::ServerLimits limits = {}) : ServerCoreTest(limits) {
        core.SetClock([this] { return now; });
    }

    // Like Connect, but able to present a token. It checks nothing itself, since many callers
    // expect a refusal; read the outcome with Answer or TokenOf. An empty token leaves the field
    // out of the request.
    Net::ConnectionId Hello(const std::string& nick, const std::string& token = "",
                            const std::string& address = "1.2.3.4") {
        Net::ConnectionId id = ++lastId;
        core.OnOpen(id, address);
        Json hello = {{"type", "hello"}, {"nick", nick}};
        if (!token.empty()) {
            hello["token"] = token;
        }
        Request(id, hello);
        return id;
    }

    // Works only for the hello that first bound the nickname, and only before Clear, because later
    // welcomes carry no token.
    std::string TokenOf(Net::ConnectionId id) { return Take(id, "welcome").at(0)["token"]; }

    // The code of the error a hello got, or "welcome".
    std::string Answer(Net::ConnectionId id) {
        // A welcome outweighs any error recorded on the same connection, whatever their order.
        // Without one, the latest error counts.
        if (!Take(id, "welcome").empty()) {
            return "welcome";
        }
        auto errors = Take(id, "error");
        return errors.empty() ? "nothing" : errors.back()["code"].get<std::string>();
    }

    std::int64_t now = 1'800'000'000;
};
SERVER_LOOPS_SUITE(IdentityTest);

// Without the right token, a connected nickname answers nicknameInUse whether the token is missing
// or wrong. With it, the old connection is closed and the new one takes its place.
TEST_P(IdentityTest, TokenHolderTakesOverAConnectedNicknameAndStrangersStillCannot) {
    auto frozen = Hello("p");
    // Has to be read before Clear below removes the welcome.
    const std::string token = TokenOf(frozen);
    Request(frozen, {{"type", "create"}, {"room", "r"}, {"maxPlayers", 4}});
    auto other = JoinRoom("q", "r");
    Clear();

    struct Case {
        const char* token;
        const char* answer;
    } strangers[] = {{"", "nicknameInUse"}, {"0123", "nicknameInUse"}};
    for (const Case& c : strangers) {
        EXPECT_EQ(Answer(Hello("p", c.token)), c.answer) << "token '" << c.token << "'";
    }
    // The failed attempts must not cost the holder its connection. Clear does not touch the record
    // of closed connections.
    EXPECT_FALSE(sink.closed.contains(frozen));

    auto owner = Hello("p", token);
    EXPECT_EQ(Answer(owner), "welcome");
    EXPECT_EQ(sink.closed.at(frozen), "nickname taken over by a new connection");
    // The old connection left its room as if it had dropped; the owner may go back in.
    EXPECT_EQ(Take(other, "memberLeft").at(0)["actor"], 1);
    // The old connection was the master as actor 1, so the role passes to q, who is actor 2.
    EXPECT_EQ(Take(other, "master").at(0)["actor"], 2);
    Request(owner, {{"type", "join"}, {"room", "r"}});
    EXPECT_THAT(Take(owner, "joined"), SizeIs(1));
    // Its late close from the transport changes nothing for the new holder.
    core.OnClose(frozen);
    // Had the late close released the nickname, the answer would be nicknameTaken, which is what a
    // bound nickname without a connection gives.
    EXPECT_EQ(Answer(Hello("p")), "nicknameInUse");
}

// A suite of its own, because the limits are fixed when the core is constructed.
class FullTableTest : public IdentityTest {
  protected:
    FullTableTest() : IdentityTest(SmallTable()) {}
};
SERVER_LOOPS_SUITE(FullTableTest);

// The days add up like this: a closes on day 0, b on day 1 and c on day 2, and the loop ends on
// day 3. The longest idle time is then 3 days, far from the limit of 30, so no place is free for a
// newcomer.
TEST_P(FullTableTest, AFullTableRefusesNewNicknamesInsteadOfHandingOutIdleOnes) {
    std::map<std::string, std::string> tokens;
    for (const char* nick : {"a", "b", "c"}) {
        auto id = Hello(nick);
        tokens[nick] = TokenOf(id);
        core.OnClose(id);
        now += kDay;
    }
    // The reproduction: fresh nicknames pushed through a full table used to evict "a".
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Answer(Hello("fresh" + std::to_string(i))), "tooManyNicknames");
    }
    EXPECT_EQ(Answer(Hello("a")), "nicknameTaken");
    // From here on a is connected, so it does not count as idle when the clock jumps ahead.
    EXPECT_EQ(Answer(Hello("a", tokens["a"])), "welcome");

    // Only a long idle time frees a binding: "b" (idle 31 days), not "c" (idle 30 days).
    now += 29 * kDay;
    // It is day 32 now. b has been idle for 31 days and gives up its place; c, at exactly 30, is
    // not over the limit and keeps both nickname and token.
    EXPECT_EQ(Answer(Hello("fresh")), "welcome");
    EXPECT_EQ(Answer(Hello("c")), "nicknameTaken");
    EXPECT_EQ(Answer(Hello("c", tokens["c"])), "welcome");
}

// Uses a core of its own with a quota of 3, since the one in the fixture was built with other
// limits.
TEST_P(IdentityTest, OneAddressBindsOnlySoManyNewNicknamesAnHour) {
    Net::ServerLimits limits;
    limits.newNicknamesPerAddressPerHour = 3;
    RecordingSink quotaSink;
    Net::ServerCore quotaCore(limits, quotaSink);
    quotaCore.SetClock([this] { return now; });
    Net::ConnectionId id = 0;
    // Says hello on a fresh connection and tells whether its very first frame was the welcome.
    auto hello = [&](const std::string& nick, const std::string& address) {
        ++id;
        quotaCore.OnOpen(id, address);
        quotaCore.OnMessage(id, Json{{"v", 1}, {"type", "hello"}, {"nick", nick}}.dump());
        quotaCore.Flush();
        return Json::parse(*quotaSink.frames[id].at(0)).at("type") == "welcome";
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hello("n" + std::to_string(i), "9.9.9.9"));
    }
    // The fourth new nickname within the hour is refused, while another address still has its full
    // quota.
    EXPECT_FALSE(hello("n3", "9.9.9.9"));
    EXPECT_TRUE(hello("m0", "8.8.8.8"));
    // Exactly 3600 seconds are enough for the first address to bind again.
    now += 3600;
    EXPECT_TRUE(hello("n4", "9.9.9.9"));
}

// Gives each test an empty directory for the nickname table, named after the process and the test
// so that parallel runs do not share files.
class StateFileTest : public IdentityTest {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cardroom-identity-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The name of a parameterised test contains a slash, as in "/4Loops", so more than one
        // level may have to be created.
        std::filesystem::create_directories(dir);
        file = (dir / "nicknames.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // What is on disk: the table's file and the log of its changes since.
    std::string Content() {
        // Both files are searched as one text, so a token written in the clear to either of them
        // would be found.
        std::stringstream text;
        for (const std::string& path : {file, file + ".log"}) {
            std::ifstream in(path);
            text << in.rdbuf();
        }
        return text.str();
    }

    std::filesystem::path dir;
    std::string file;
};
SERVER_LOOPS_SUITE(StateFileTest);

// A second core opens the same file in the role of the restarted server. It must still know both
// nicknames and accept alice's token, although the token itself is not to be found on disk.
TEST_P(StateFileTest, BindingsSurviveARestartWithTheTokenOnlyAsASaltedHash) {
    std::string error;
    ASSERT_TRUE(core.UseStateFile(file, error)) << error;
    auto first = Hello("alice");
    const std::string token = TokenOf(first);
    Hello("bob");
    core.SaveState();
    const std::string saved = Content();
    EXPECT_EQ(saved.find(token), std::string::npos) << "token stored in the clear";
    EXPECT_NE(saved.find("alice"), std::string::npos);
    // Masks out the one bit that lets other users read the file and expects it to be unset.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    RecordingSink restartedSink;
    Net::ServerCore restarted({}, restartedSink);
    restarted.SetClock([this] { return now; });
    ASSERT_TRUE(restarted.UseStateFile(file, error)) << error;
    // Returns the first message a connection gets, so each call needs an id that has not been used
    // yet.
    auto hello = [&](Net::ConnectionId id, Json message) {
        restarted.OnOpen(id, "1.2.3.4");
        message["v"] = 1;
        message["type"] = "hello";
        restarted.OnMessage(id, message.dump());
        restarted.Flush();
        return restartedSink.received[id].at(0);
    };
    // The answer is nicknameTaken rather than nicknameInUse, because nobody is connected to the
    // restarted server yet.
    EXPECT_EQ(hello(1, {{"nick", "alice"}})["code"], "nicknameTaken");
    EXPECT_EQ(hello(2, {{"nick", "alice"}, {"token", token}})["type"], "welcome");
    EXPECT_EQ(hello(3, {{"nick", "bob"}})["code"], "nicknameTaken");
}

// Both nicknames were bound 31 days before the sweep. "idle" lost its connection at once and is
// dropped, while "kept" is still connected, which counts as use.
TEST_P(StateFileTest, ChangesAreOnDiskAtOnceAndLongIdleNicknamesAreForgotten) {
    std::string error;
    ASSERT_TRUE(core.UseStateFile(file, error)) << error;
    const Net::ConnectionId idle = Hello("idle");
    // Before the welcome is out, without a save: a crash now loses nothing.
    EXPECT_NE(Content().find("idle"), std::string::npos);
    EXPECT_EQ(Content().find(TokenOf(idle)), std::string::npos) << "token stored in the clear";
    core.OnClose(idle);
    Hello("kept");
    now += 31 * kDay;
    core.Tick();
    RecordingSink restartedSink;
    Net::ServerCore restarted({}, restartedSink);
    restarted.SetClock([this] { return now; });
    ASSERT_TRUE(restarted.UseStateFile(file, error)) << error;
    auto answer = [&](Net::ConnectionId id, const std::string& nick) {
        restarted.OnOpen(id, "1.2.3.4");
        restarted.OnMessage(id, Json({{"v", 1}, {"type", "hello"}, {"nick", nick}}).dump());
        restarted.Flush();
        return restartedSink.received[id].at(0).value("type", "") == "welcome";
    };
    // A welcome without a token means that the nickname was free to be bound anew.
    EXPECT_TRUE(answer(1, "idle")) << "forgotten after 30 idle days";
    EXPECT_FALSE(answer(2, "kept")) << "still connected when the table was swept";
}

// Builds the files by hand with a table of its own, one nickname for each place: alice in the
// table, bob in the log being folded, carol as a whole record in the current log, and dave as half
// a record after hers.
TEST_P(StateFileTest, ALogCutShortByACrashAndAnUnfinishedFoldAreRead) {
    // A stopped server's leftovers: the table, a log being folded, and a log whose last line
    // was being written.
    std::string error;
    Net::BindingPolicy policy;
    Net::BindingTable table(policy);
    const std::string aliceToken = table.Bind("alice", "1.1.1.1", now).token;
    ASSERT_TRUE(table.Save(file, now, error)) << error;
    // Called after the save, so that alice is in the table file and the changes taken below start
    // with bob.
    table.KeepChanges();
    const std::string bobToken = table.Bind("bob", "1.1.1.1", now).token;
    { std::ofstream(file + ".log.old") << table.TakeChanges(); }
    const std::string carolToken = table.Bind("carol", "1.1.1.1", now).token;
    const std::string carol = table.TakeChanges();
    table.Bind("dave", "1.1.1.1", now);
    // Only the first half of this text goes into the log, as if the write had been cut off.
    const std::string dave = table.TakeChanges();
    { std::ofstream(file + ".log") << carol << dave.substr(0, dave.size() / 2); }

    ASSERT_TRUE(core.UseStateFile(file, error)) << error;
    // Each nickname is tried twice on one connection. The refusal shows that the binding was read,
    // and the welcome that its token was read with it.
    for (const auto& [nick, token] : {std::pair{"alice", aliceToken}, std::pair{"bob", bobToken},
                                      std::pair{"carol", carolToken}}) {
        const Net::ConnectionId id = ++lastId;
        core.OnOpen(id, "1.2.3.4");
        Request(id, {{"type", "hello"}, {"nick", nick}});
        EXPECT_EQ(Answer(id), "nicknameTaken") << nick;
        Request(id, {{"type", "hello"}, {"nick", nick}, {"token", token}});
        EXPECT_EQ(Take(id, "welcome").size(), 1u) << nick;
    }
    // Had the half record counted, dave would be bound and this hello without a token refused.
    EXPECT_EQ(Answer(Hello("dave")), "welcome") << "its line never ended";
    // Once its changes have been read, the leftover log must be gone.
    EXPECT_FALSE(std::filesystem::exists(file + ".log.old"));
}

TEST_P(StateFileTest, AnUnreadableFileIsKeptAsideAndTheServerStartsEmpty) {
    // One text is no JSON at all, one has a binding with nothing but a nickname, and one has a
    // version other than the 1 used in the second.
    for (const char* text : {"not json", R"({"version":1,"bindings":[{"nick":"x"}]})",
                             R"({"version":7,"bindings":[]})"}) {
        { std::ofstream(file) << text; }
        RecordingSink otherSink;
        Net::ServerCore fresh({}, otherSink);
        std::string error;
        EXPECT_FALSE(fresh.UseStateFile(file, error)) << text;
        EXPECT_NE(error.find("kept as"), std::string::npos) << error;
        std::ifstream aside(file + ".unreadable");
        std::stringstream kept;
        kept << aside.rdbuf();
        EXPECT_EQ(kept.str(), text);
        // Cleared away so that the next round compares its own text and not a leftover.
        std::filesystem::remove(file + ".unreadable");
    }
}

TEST_P(IdentityTest, GeneratedRoomNamesAreUnguessable) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // From addresses of their own: one address may hold only so many rooms.
        auto id = Connect("c" + std::to_string(i), "10.9.0." + std::to_string(i));
        Request(id, {{"type", "create"}, {"maxPlayers", 4}, {"visible", false}});
        std::string name = Take(id, "joined").at(0)["room"]["name"];
        // 24 hex digits make 96 bits.
        EXPECT_THAT(name, ::testing::MatchesRegex("room-[0-9a-f]{24}"));
        names.insert(name);
    }
    // A set drops duplicates, so 20 entries mean that no name came up twice.
    EXPECT_THAT(names, SizeIs(20));
}

// A missing or wrong code gets the same answer as a room that does not exist, so the reply does
// not give the room away. Even visible set to true does not bring a coded room into the list.
TEST_P(IdentityTest, ARoomWithACodeCannotBeFoundOrProbedWithoutIt) {
    auto owner = CreateRoom("owner", {{"room", "secret"}, {"code", "c0de"}, {"visible", true}});
    ASSERT_THAT(Take(owner, "joined"), SizeIs(1));
    auto lobby = Connect("lobby");
    EXPECT_EQ(Take(lobby, "roomList").back()["rooms"], Json::array()) << "a coded room is listed";

    struct Case {
        const char* type;
        Json fields;
        const char* answer;
    } cases[] = {
        {"join", {{"room", "secret"}}, "noSuchRoom"},
        {"join", {{"room", "secret"}, {"code", "guess"}}, "noSuchRoom"},
        {"join", {{"room", "nothing"}}, "noSuchRoom"},
        {"joinRandom", Json::object(), "noMatchingRoom"},
        // A create under the name tells no more than a join: it makes a room of its own.
        {"create", {{"room", "secret"}}, "joined"},
        {"create", {{"room", "secret"}, {"code", "other"}}, "joined"},
        {"create", {{"room", "secret"}, {"code", "c0de"}}, "roomExists"},
        {"join", {{"room", "secret"}, {"code", "c0de"}}, "joined"},
    };
    int n = 0;
    // The order matters: joinRandom has to run before the creates, because those open visible
    // rooms without the owner's code that it could match. The join with the right code comes last,
    // as the check after the loop looks at the last connection.
    for (const Case& c : cases) {
        auto id = Connect("stranger" + std::to_string(n++));
        Json request = c.fields;
        request["type"] = c.type;
        request["maxPlayers"] = 4;
        Request(id, request);
        std::string answer;
        // Reduces the reply to one word: "joined" on success, otherwise the code of the refusal.
        for (const Json& message : sink.received[id]) {
            if (message["type"] == "joined") {
                answer = "joined";
            } else if (message.contains("code") && message["type"] != "welcome") {
                answer = message["code"];
            }
        }
        EXPECT_EQ(answer, c.answer) << c.type << " " << c.fields.dump();
    }
    auto joined = Take(lastId, "joined");
    ASSERT_THAT(joined, SizeIs(1));
    // The first member is the owner, so the code led to the original room and not to one of the
    // two made under the same name.
    EXPECT_EQ(joined[0]["room"]["members"][0]["nick"], "owner");
}

// Passing true instead of a text asks the server to choose the code. It comes back in the joined
// reply of the creator, and of a friend who used it.
TEST_P(IdentityTest, TheServerMakesAJoinCodeWhenAskedForOne) {
    auto owner = CreateRoom("owner", {{"room", "r"}, {"code", true}, {"visible", false}});
    std::string code = Take(owner, "joined").at(0)["room"]["code"];
    EXPECT_THAT(code, ::testing::MatchesRegex("[a-z2-9]{10}"));
    auto friendId = Connect("friend");
    Request(friendId, {{"type", "join"}, {"room", "r"}, {"code", code}});
    EXPECT_EQ(Take(friendId, "joined").at(0)["room"]["code"], code);
    int n = 0;
    for (Json bad : {Json(""), Json(42), Json(std::string(65, 'x'))}) {
        auto id = Connect("bad" + std::to_string(n++));
        Request(id, {{"type", "join"}, {"room", "r"}, {"code", bad}});
        // A malformed code, such as a number or a text of 65 characters, is turned down for its
        // form and not reported as a missing room.
        EXPECT_NE(Take(id, "joinFailed").at(0)["code"], "noSuchRoom") << bad.dump();
    }
}

}  // namespace
}  // namespace NetTest
