/*
 * Plays several clients against the room server and checks the JSON each of them gets back.
 * Requests go in through the fixture, which passes them to the core and flushes, and the answers
 * are read from the recording sink by message type. Received messages pile up until Clear, so a
 * test clears before the step it wants to count and reads tokens or joined replies before that.
 * Actor numbers follow the order of entry: the creator is 1, the next member 2. Each test runs
 * once with one loop and once with four, and must pass alike.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

using ::testing::SizeIs;

class ServerRoomTest : public ServerCoreTest {};
SERVER_LOOPS_SUITE(ServerRoomTest);

TEST_P(ServerRoomTest, CompareAndSetRaceAppliesExactlyOneAndTellsEveryoneOnce) {
    auto a = CreateRoom("a", {{"room", "r"}, {"props", {{"step", 4}}}});
    auto b = JoinRoom("b", "r");
    auto c = JoinRoom("c", "r");
    // Only the received messages go; the rooms, members and actor numbers in the core stay as they
    // are.
    Clear();
    // Both arrive in one batch; a's is applied first, b's no longer matches.
    core.OnMessage(
        a, R"({"v":1,"type":"casProps","props":{"step":5,"state":1},"expected":{"step":4}})");
    // By now step is 5, so the expected 4 fails and state 2 must not show up anywhere.
    core.OnMessage(
        b, R"({"v":1,"type":"casProps","props":{"step":5,"state":2},"expected":{"step":4}})");
    core.Flush();
    // A compare-and-set is sent to its writer as well, so a, too, gets one props message, naming
    // actor 1.
    for (auto id : {a, b, c}) {
        auto props = Take(id, "props");
        ASSERT_THAT(props, SizeIs(1)) << "connection " << id;
        EXPECT_EQ(props[0]["props"], (Json{{"step", 5}, {"state", 1}}));
        EXPECT_EQ(props[0]["actor"], 1);
    }
    // The snapshot a newcomer gets shows what is stored, not just what was announced: state is 1,
    // so b's write left no trace.
    auto d = JoinRoom("d", "r");
    EXPECT_EQ(Take(d, "joined").at(0)["room"]["props"], (Json{{"step", 5}, {"state", 1}}));
}

// A null in expected demands that the key be absent. "taken" holds "x", so the first write is
// dropped without a props message; "free" was never set, so the second one goes through.
TEST_P(ServerRoomTest, CompareAndSetExpectingNothingMatchesOnlyAnAbsentKey) {
    auto a = CreateRoom("a", {{"room", "r"}, {"props", {{"taken", "x"}}}});
    Clear();
    Request(a,
            {{"type", "casProps"}, {"props", {{"seat", 1}}}, {"expected", {{"taken", nullptr}}}});
    EXPECT_THAT(Take(a, "props"), SizeIs(0));
    Request(a, {{"type", "casProps"}, {"props", {{"seat", 1}}}, {"expected", {{"free", nullptr}}}});
    EXPECT_THAT(Take(a, "props"), SizeIs(1));
}

// Writing null deletes a key. Members in the room are sent the null so that they can drop it too,
// while someone who joins later gets a snapshot without the key.
TEST_P(ServerRoomTest, PlainWriteNotifiesOthersAndAcksTheWriter) {
    auto a = CreateRoom("a", {{"room", "r"}, {"props", {{"Deck", {"0-1"}}}}});
    auto b = JoinRoom("b", "r");
    Clear();
    Request(a, {{"type", "setProps"}, {"props", {{"Deck", nullptr}, {"dropCard", "3-12"}}}});
    // Unlike with casProps, the writer gets no props message of its own, only the propsAck.
    EXPECT_THAT(Take(a, "props"), SizeIs(0));
    EXPECT_THAT(Take(a, "propsAck"), SizeIs(1));
    auto props = Take(b, "props");
    ASSERT_THAT(props, SizeIs(1));
    EXPECT_EQ(props[0]["props"], (Json{{"Deck", nullptr}, {"dropCard", "3-12"}}));
    auto c = JoinRoom("c", "r");
    EXPECT_EQ(Take(c, "joined").at(0)["room"]["props"], (Json{{"dropCard", "3-12"}}));
}

TEST_P(ServerRoomTest, JoinAndCreateFailuresCarryDistinctCodes) {
    // With maxPlayers 1 the creator alone fills the room.
    CreateRoom("a", {{"room", "full"}, {"maxPlayers", 1}});
    auto closer = CreateRoom("b", {{"room", "closed"}});
    Request(closer, {{"type", "setRoom"}, {"open", false}});
    struct Case {
        const char* type;
        const char* room;
        const char* reply;
        const char* code;
    } cases[] = {
        {"join", "missing", "joinFailed", "noSuchRoom"},
        {"join", "full", "joinFailed", "roomFull"},
        {"join", "closed", "joinFailed", "roomClosed"},
        {"create", "full", "createFailed", "roomExists"},
    };
    for (const Case& c : cases) {
        // Room and type together make the nickname, giving "xfulljoin" and "xfullcreate". With the
        // room alone the two would clash, because a nickname in use is refused at hello.
        auto id = Connect(std::string("x") + c.room + c.type);
        Json request = {{"type", c.type}, {"room", c.room}, {"maxPlayers", 2}};
        Request(id, request);
        auto replies = Take(id, c.reply);
        ASSERT_THAT(replies, SizeIs(1)) << c.type << " " << c.room;
        EXPECT_EQ(replies[0]["code"], c.code) << c.type << " " << c.room;
        EXPECT_THAT(Take(id, "joined"), SizeIs(0));
    }
}

TEST_P(ServerRoomTest, RoomsWithoutNameGetUniqueNames) {
    // Without a room field the server picks the name itself.
    auto a = CreateRoom("a", {});
    auto b = CreateRoom("b", {});
    auto first = Take(a, "joined").at(0)["room"]["name"];
    auto second = Take(b, "joined").at(0)["room"]["name"];
    EXPECT_NE(first, second);
    // Both rooms stand at the same time, so the names differ while both are in use.
    EXPECT_EQ(core.RoomCount(), 2u);
}

// Room "hidden" has game 1 and the default size 4, so it fits the first case as well as "four"
// does; only its visibility rules it out.
TEST_P(ServerRoomTest, JoinRandomTakesOnlyAVisibleOpenMatchingRoom) {
    CreateRoom("hidden", {{"room", "hidden"}, {"visible", false}, {"props", {{"game", 1}}}});
    CreateRoom("other", {{"room", "other"}, {"props", {{"game", 2}}}});
    CreateRoom("two", {{"room", "two"}, {"maxPlayers", 2}, {"props", {{"game", 1}}}});
    CreateRoom("four", {{"room", "four"}, {"props", {{"game", 1}, {"speed", 0}}}});
    struct Case {
        Json expected;
        // 0 accepts a room of any size: the last case finds "other", which was made for 4 players.
        int maxPlayers;
        const char* room;  // nullptr: fails
    } cases[] = {
        {{{"game", 1}}, 4, "four"},
        {{{"game", 1}}, 2, "two"},
        {{{"game", 1}, {"speed", 1}}, 4, nullptr},
        {{{"game", 3}}, 0, nullptr},
        {{{"game", 2}, {"speed", nullptr}}, 0, "other"},
    };
    int n = 0;
    // In the third case "four" fails because its speed is 0, not 1. In the last one a null speed
    // asks for a room without that key, which "other" is.
    for (const Case& c : cases) {
        auto id = Connect("seeker" + std::to_string(++n));
        Request(id,
                {{"type", "joinRandom"}, {"expected", c.expected}, {"maxPlayers", c.maxPlayers}});
        if (c.room == nullptr) {
            ASSERT_THAT(Take(id, "joinRandomFailed"), SizeIs(1)) << c.expected;
            EXPECT_EQ(Take(id, "joinRandomFailed")[0]["code"], "noMatchingRoom");
        } else {
            ASSERT_THAT(Take(id, "joined"), SizeIs(1)) << c.expected;
            EXPECT_EQ(Take(id, "joined")[0]["room"]["name"], c.room);
            // Frees the seat, as "two" is full with its creator and one seeker.
            Request(id, {{"type", "leave"}});
        }
    }
}

// Only keys named in lobbyProps reach the lobby. "secret" is not among them, and "player0-Country"
// is, but appears in the list only once it has a value.
TEST_P(ServerRoomTest, RoomListCarriesListedPropertiesAndFollowsChanges) {
    auto watcher = Connect("watcher");
    auto a = CreateRoom("a", {{"room", "r"},
                              {"props", {{"game", 1}, {"speed", 0}, {"secret", "s"}}},
                              {"lobbyProps", {"game", "speed", "player0-Country"}}});
    auto lists = Take(watcher, "roomList");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back()["rooms"],
              Json::parse(R"([{"name":"r","players":1,"maxPlayers":4,"open":true,
                                "props":{"game":1,"speed":0}}])"));
    Clear();
    Request(a, {{"type", "setProps"}, {"props", {{"secret", "t"}}}});
    EXPECT_THAT(Take(watcher, "roomList"), SizeIs(0)) << "unlisted key changed";
    Request(a, {{"type", "setProps"}, {"props", {{"player0-Country", "Iceland"}}}});
    ASSERT_THAT(Take(watcher, "roomList"), SizeIs(1));
    EXPECT_EQ(Take(watcher, "roomList")[0]["rooms"][0]["props"]["player0-Country"], "Iceland");
    Clear();
    auto b = JoinRoom("b", "r");
    EXPECT_EQ(Take(watcher, "roomList").at(0)["rooms"][0]["players"], 2);
    // The one list came before b entered the room; members are not sent the lobby's updates.
    EXPECT_THAT(Take(b, "roomList"), SizeIs(1)) << "only the lobby list on hello";
    Clear();
    Request(a, {{"type", "setRoom"}, {"visible", false}});
    EXPECT_EQ(Take(watcher, "roomList").at(0)["rooms"], Json::array());
    Request(a, {{"type", "setRoom"}, {"visible", true}});
    Clear();
    // Both leave before a single flush, so the first list the watcher gets is already empty and
    // does not show a room with one player.
    core.OnClose(a);
    core.OnClose(b);
    core.Flush();
    EXPECT_EQ(Take(watcher, "roomList").at(0)["rooms"], Json::array());
    EXPECT_EQ(core.RoomCount(), 0u);
}

// Only the current master may hand over, and only to an actor in the room. b's attempt therefore
// fails with notMaster, and actor 9 with noSuchMember.
TEST_P(ServerRoomTest, MasterPassesToLongestPresentMemberAndCanBeHandedOver) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    auto c = JoinRoom("c", "r");
    EXPECT_EQ(Take(c, "joined").at(0)["room"]["master"], 1);
    Clear();
    Request(b, {{"type", "setMaster"}, {"actor", 3}});
    EXPECT_EQ(Take(b, "error").at(0)["code"], "notMaster");
    Request(a, {{"type", "setMaster"}, {"actor", 9}});
    EXPECT_EQ(Take(a, "error").at(0)["code"], "noSuchMember");
    Request(a, {{"type", "setMaster"}, {"actor", 3}});
    for (auto id : {a, b, c}) {
        EXPECT_EQ(Take(id, "master").at(0)["actor"], 3);
    }
    // Drops the handover messages, so that at(0) below reads the change caused by the disconnect.
    Clear();
    core.OnClose(c);  // the master drops; a (actor 1) has been here longest
    core.Flush();
    for (auto id : {a, b}) {
        EXPECT_EQ(Take(id, "memberLeft").at(0)["actor"], 3);
        EXPECT_EQ(Take(id, "master").at(0)["actor"], 1);
    }
}

// The errors are not cleared in between, so at(0), at(1) and at(2) are the answers to three hellos
// on the same connection. The refusal changes from nicknameInUse to nicknameTaken once the holder
// is gone, because the binding outlives the connection.
TEST_P(ServerRoomTest, NicknameNeedsItsTokenAndCannotBeConnectedTwice) {
    auto first = Connect("guid-1");
    std::string token = Take(first, "welcome").at(0)["token"];
    EXPECT_EQ(token.size(), 64u);
    auto second = Connect("guid-1");
    EXPECT_EQ(Take(second, "error").at(0)["code"], "nicknameInUse");
    core.OnClose(first);
    Request(second, {{"type", "hello"}, {"nick", "guid-1"}});
    EXPECT_EQ(Take(second, "error").at(1)["code"], "nicknameTaken");
    Request(second, {{"type", "hello"}, {"nick", "guid-1"}, {"token", token + "0"}});
    EXPECT_EQ(Take(second, "error").at(2)["code"], "nicknameTaken");
    Request(second, {{"type", "hello"}, {"nick", "guid-1"}, {"token", token}});
    auto welcome = Take(second, "welcome");
    ASSERT_THAT(welcome, SizeIs(1));
    // The token is handed out when the nickname is first bound, not again to someone who has just
    // shown it.
    EXPECT_FALSE(welcome[0].contains("token"));
}

TEST_P(ServerRoomTest, ReturningNicknameJoinsTheRoomAgain) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    std::string token = Take(b, "welcome").at(0)["token"];
    core.OnClose(b);
    Clear();
    auto back = ++lastId;
    core.OnOpen(back, "5.6.7.8");
    Request(back, {{"type", "hello"}, {"nick", "b"}, {"token", token}});
    Request(back, {{"type", "join"}, {"room", "r"}});
    auto joined = Take(back, "joined");
    ASSERT_THAT(joined, SizeIs(1));
    // b was actor 2 before; the number is not given out again, even to the same nickname.
    EXPECT_EQ(joined[0]["actor"], 3);
    EXPECT_EQ(Take(a, "memberJoined").at(0)["nick"], "b");
}

TEST_P(ServerRoomTest, RemoteCallsAreStampedWithTheRealSenderAndNotKept) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    auto c = JoinRoom("c", "r");
    Clear();
    // b claims to be sender 1, but all three members, b included, see 2.
    Request(b,
            {{"type", "call"}, {"method", "ReceiveMessage"}, {"args", {"hi", 3}}, {"sender", 1}});
    for (auto id : {a, b, c}) {
        auto calls = Take(id, "call");
        ASSERT_THAT(calls, SizeIs(1));
        EXPECT_EQ(calls[0]["sender"], 2);
        EXPECT_EQ(calls[0]["args"], (Json{"hi", 3}));
    }
    Clear();
    // With a target the call goes to that actor alone, and the caller gets no copy.
    Request(c, {{"type", "call"}, {"method", "GiftReceived"}, {"target", 1}});
    EXPECT_THAT(Take(a, "call"), SizeIs(1));
    EXPECT_THAT(Take(b, "call"), SizeIs(0));
    EXPECT_THAT(Take(c, "call"), SizeIs(0));
    auto d = JoinRoom("d", "r");
    EXPECT_THAT(Take(d, "call"), SizeIs(0));
}

TEST_P(ServerRoomTest, FramesOfOneBatchReachAConnectionTogether) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    sink.batches.clear();
    for (int i = 0; i < 5; ++i) {
        // The same value written five times still gives five notifications; repeats are not
        // merged.
        core.OnMessage(a, R"({"v":1,"type":"setProps","props":{"k":1}})");
    }
    core.Flush();
    EXPECT_EQ(sink.batches[b], 1);
    EXPECT_THAT(Take(b, "props"), SizeIs(5));
}

TEST_P(ServerRoomTest, OneNotificationFrameIsSharedByAllMembers) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    auto c = JoinRoom("c", "r");
    sink.frames.clear();
    // An empty expected sets no condition, so the write applies. casProps is used because its
    // notification also reaches the writer, so all three last frames can be compared.
    Request(a, {{"type", "casProps"}, {"props", {{"k", 1}}}, {"expected", Json::object()}});
    EXPECT_EQ(sink.frames[a].back(), sink.frames[b].back());
    EXPECT_EQ(sink.frames[b].back(), sink.frames[c].back());
}

}  // namespace
}  // namespace NetTest
