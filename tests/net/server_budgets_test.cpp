/*
 * Feeds messages straight into the server core and checks that rooms, lobby lists and connections
 * stay within their budgets of bytes, counts and rates. Replies are caught by the fixture's sink
 * and read with Take. Time stands still unless a test raises now, which makes it exact how much of
 * a rate budget is left. Derived fixtures pass smaller limits to the constructor, so that a limit
 * can be reached with little data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

using ::testing::SizeIs;

// A value of about 60 KB: the largest a default message carries.
Json BigValue() {
    // As JSON this is 30 × 2002 characters plus brackets and 29 commas, 60,091 bytes.
    return Json(std::vector<std::string>(30, std::string(2000, 'x')));
}

class ServerBudgetsTest : public ServerCoreTest {
  protected:
    explicit ServerBudgetsTest(Net::ServerLimits limits = {}) : ServerCoreTest(limits) {
        // The core reads the test's own clock, so rate budgets refill when now is raised and not
        // while the test runs.
        core.SetSteadyClock([this] { return now; });
    }

    Net::ConnectionId ConnectFrom(const std::string& nick, const std::string& address) {
        return Connect(nick, address);
    }

    // Gives back null when no createFailed came, otherwise its code, so success is compared with
    // Json(). The type and player count are overwritten whatever the caller passed.
    Json CreateFrom(Net::ConnectionId id, Json create) {
        create["type"] = "create";
        create["maxPlayers"] = 4;
        // Drops earlier replies, so a failure from a previous attempt is not taken for this one's.
        sink.received.erase(id);
        Request(id, create);
        auto failed = Take(id, "createFailed");
        return failed.empty() ? Json() : failed.back()["code"];
    }

    double now = 0;
};
SERVER_LOOPS_SUITE(ServerBudgetsTest);

TEST_P(ServerBudgetsTest, ARoomsPropertiesAreBoundedInBytes) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    // Both readers of a write: the plain form, then the general one (an escape in the value).
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        int taken = 0;
        for (int i = 0; i < 8; ++i) {
            Clear();
            now += 1;  // within the connection's byte rate
            Json value = BigValue();
            if (!plain) {
                // The new character takes two bytes in UTF-8 and replaces two, so the string keeps
                // its 2000 bytes.
                value[0] = "\u00e9" + value[0].get<std::string>().substr(2);
            }
            Json props = {{(plain ? "p" : "g") + std::to_string(i), value}};
            // The last argument makes dump write non-ASCII characters as escapes, which puts the
            // escape on the wire.
            Raw(a, Json({{"v", 1}, {"type", "setProps"}, {"props", props}}).dump(-1, ' ', true));
            auto errors = Take(a, "error");
            if (errors.empty()) {
                ++taken;
                EXPECT_THAT(Take(b, "props"), SizeIs(1));
            } else {
                EXPECT_EQ(errors.back()["code"], "roomTooLarge");
                // A refused write must not reach the other member either.
                EXPECT_THAT(Take(b, "props"), SizeIs(0));
            }
        }
        // 256 KiB hold four such values; the first pass's four stay.
        EXPECT_EQ(taken, plain ? 4 : 0);
    }
    // Removing is always possible, and makes room again.
    Clear();
    // Null removes a property. With p0 and p1 gone about 120 KB are left in use, so the next big
    // value fits.
    Request(a, {{"type", "setProps"}, {"props", {{"p0", nullptr}, {"p1", nullptr}}}});
    now += 1;
    // An empty expectation holds for any state, so this tries the byte budget through the
    // compare-and-set path as well.
    Request(a,
            {{"type", "casProps"}, {"props", {{"q", BigValue()}}}, {"expected", Json::object()}});
    EXPECT_THAT(Take(a, "error"), SizeIs(0));
    EXPECT_THAT(Take(b, "props"), SizeIs(2));
}

class TightRoomBudgetTest : public ServerBudgetsTest {
  protected:
    static Net::ServerLimits Limits() {
        // Small enough that single strings of a few dozen characters decide whether a case passes.
        Net::ServerLimits limits;
        limits.maxRoomPropertyBytes = 100;
        limits.maxLobbyPropertyBytes = 40;
        limits.maxRoomListBytes = 600;
        return limits;
    }
    TightRoomBudgetTest() : ServerBudgetsTest(Limits()) {}
};
SERVER_LOOPS_SUITE(TightRoomBudgetTest);

TEST_P(TightRoomBudgetTest, CreateAndWritesOverTheRoomOrLobbyBudgetAreRefused) {
    // A null write means the create itself has to fail with code. Otherwise the create has to pass
    // and code is what the write gets, with nullptr for a write that is accepted. In "write over
    // the room", for example, 50 characters fit and another 50 do not. The last case shows that a
    // key not listed for the lobby counts toward the room alone.
    struct Case {
        const char* name;
        Json create;
        Json write;  // after a create that succeeded
        const char* code;
    } cases[] = {
        {"create over the room",
         {{"props", {{"k", std::string(100, 'x')}}}},
         nullptr,
         "roomTooLarge"},
        {"create over the lobby",
         {{"props", {{"c", std::string(40, 'x')}}}, {"lobbyProps", {"c"}}},
         nullptr,
         "lobbyPropsTooLarge"},
        {"write over the room",
         {{"props", {{"k", std::string(50, 'x')}}}},
         {{"j", std::string(50, 'x')}},
         "roomTooLarge"},
        {"write over the lobby",
         {{"lobbyProps", {"c", "d"}}, {"props", {{"c", "abc"}}}},
         {{"d", std::string(33, 'x')}},
         "lobbyPropsTooLarge"},
        {"unlisted write of the same size",
         {{"lobbyProps", {"c"}}},
         {{"d", std::string(40, 'x')}},
         nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // A fresh nickname and address for each case keep one case from using up the limits of the
        // next.
        auto id = ConnectFrom("n" + std::to_string(n), "10.0.0." + std::to_string(n));
        Json code = CreateFrom(id, c.create);
        if (c.write.is_null()) {
            EXPECT_EQ(code, c.code);
            continue;
        }
        ASSERT_EQ(code, Json());
        Request(id, {{"type", "setProps"}, {"props", c.write}});
        auto errors = Take(id, "error");
        if (c.code == nullptr) {
            EXPECT_THAT(errors, SizeIs(0));
        } else {
            ASSERT_THAT(errors, SizeIs(1));
            EXPECT_EQ(errors[0]["code"], c.code);
            // The writer must not get both an error and an acknowledgement.
            EXPECT_THAT(Take(id, "propsAck"), SizeIs(0));
        }
    }
}

TEST_P(TightRoomBudgetTest, TheRoomListHoldsTheOldestRoomsThatFitAndCountsTheRest) {
    auto watcher = Connect("watcher");
    for (int i = 0; i < 20; ++i) {
        // One address per room, so the limit on rooms per address does not get in the way.
        auto id = ConnectFrom("r" + std::to_string(i), "10.1.0." + std::to_string(i));
        ASSERT_EQ(CreateFrom(id, {{"room", "room" + std::to_string(i)},
                                  {"lobbyProps", {"c"}},
                                  {"props", {{"c", std::string(30, 'c')}}}}),
                  Json());
    }
    // The raw frames are needed here, because the budget is about bytes sent and not about parsed
    // content.
    const auto& frames = sink.frames[watcher];
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.back()->size(), 600u);
    const Json list = Json::parse(*frames.back());
    const Json& rooms = list.at("rooms");
    ASSERT_GE(rooms.size(), 3u);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_EQ(rooms[i]["name"], "room" + std::to_string(i));
        EXPECT_EQ(rooms[i]["props"]["c"], std::string(30, 'c'));
    }
    // Rooms that did not fit are not lost silently: those listed plus "more" give the full 20.
    EXPECT_EQ(rooms.size() + list.at("more").get<std::size_t>(), 20u);
    EXPECT_TRUE(sink.closed.empty());

    // The rest, a page at a time, each within the budget, in order, none twice.
    std::size_t held = rooms.size();
    // The number of rooms held is also the index of the next one, so it serves as "from" for the
    // next page.
    while (held < 20) {
        sink.frames[watcher].clear();
        Request(watcher, {{"type", "listRooms"}, {"from", held}});
        ASSERT_THAT(sink.frames[watcher], SizeIs(1));
        EXPECT_LE(sink.frames[watcher][0]->size(), 600u);
        const Json page = Json::parse(*sink.frames[watcher][0]);
        EXPECT_EQ(page.at("from"), held);
        // An empty page would keep this loop from ever ending.
        ASSERT_FALSE(page.at("rooms").empty());
        for (const Json& room : page.at("rooms")) {
            EXPECT_EQ(room["name"], "room" + std::to_string(held++));
        }
        // "more" counts what is left after this page and may be absent on the last one, which
        // reads as 0.
        EXPECT_EQ(page.value("more", std::size_t{0}), 20 - held);
    }
    sink.received[watcher].clear();
    Request(watcher, {{"type", "listRooms"}, {"from", -1}});
    EXPECT_EQ(Take(watcher, "error").at(0)["code"], "badMessage");
}

TEST_P(ServerBudgetsTest, LobbyListedBytesCannotCloseTheLobby) {
    // A member lists 70 keys and tries to give each 60 KB.
    auto a = ConnectFrom("a", "10.2.0.1");
    Json keys = Json::array();
    for (int i = 0; i < 70; ++i) {
        keys.push_back("k" + std::to_string(i));
    }
    // The keys are listed before they have values, so the create passes and each later write has
    // to be measured against the lobby budget.
    ASSERT_EQ(CreateFrom(a, {{"lobbyProps", keys}}), Json());
    auto watcher = ConnectFrom("watcher", "10.2.0.2");
    for (int i = 0; i < 70; ++i) {
        now += 1;  // within the connection's byte rate
        Request(a, {{"type", "setProps"}, {"props", {{keys[i], BigValue()}}}});
    }
    auto errors = Take(a, "error");
    // Had the values been accepted, 70 × 60 KB would be about 4 MB in the list sent to the lobby.
    ASSERT_THAT(errors, SizeIs(70));
    EXPECT_EQ(errors[0]["code"], "lobbyPropsTooLarge");
    // Someone who connects afterwards still gets a list, and no connection was closed over its
    // size.
    auto newcomer = ConnectFrom("newcomer", "10.2.0.3");
    EXPECT_THAT(Take(newcomer, "roomList"), SizeIs(1));
    EXPECT_TRUE(sink.closed.empty());
    EXPECT_FALSE(Take(watcher, "roomList").empty());
}

TEST_P(ServerBudgetsTest, RoomsAreBoundedPerAddressAndPerNickname) {
    // Per address: the 17th room from one address is refused; another address carries on.
    std::vector<Net::ConnectionId> same;
    for (int i = 0; i < 17; ++i) {
        same.push_back(ConnectFrom("s" + std::to_string(i), "10.3.0.1"));
    }
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(CreateFrom(same[i], {}), Json()) << i;
    }
    EXPECT_EQ(CreateFrom(same[16], {}), "tooManyRooms");
    EXPECT_EQ(CreateFrom(ConnectFrom("other", "10.3.0.2"), {}), Json());
    // Its creator was the only member, so leaving ends the room and the seventeenth connection can
    // have the place.
    Request(same[0], {{"type", "leave"}});  // the room goes away and frees its place
    EXPECT_EQ(CreateFrom(same[16], {}), Json());

    // Per nickname: rooms kept alive by others still count against their creator.
    auto creator = ConnectFrom("creator", "10.3.1.1");
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(CreateFrom(creator, {{"room", "c" + std::to_string(i)}}), Json());
        // The keeper joins before the creator leaves, so the room lives on. After four rounds the
        // creator is in no room, yet its fifth is refused.
        JoinRoom("keeper" + std::to_string(i), "c" + std::to_string(i));
        Request(creator, {{"type", "leave"}});
    }
    EXPECT_EQ(CreateFrom(creator, {}), "tooManyRooms");
}

TEST_P(ServerBudgetsTest, InvisibleRoomsFromManyAddressesLeaveRoomForEveryoneElse) {
    // Every address opens as many connections as it may, each creating a private room.
    int created = 0;
    // 157 × 64 is 10,048 connections. The limit of 16 rooms per address, which the test above
    // reaches, leaves at most 2512 rooms.
    for (int address = 0; address < 157; ++address) {
        for (int i = 0; i < 64; ++i) {
            const std::string nick = "h" + std::to_string(address) + "-" + std::to_string(i);
            auto id = ConnectFrom(nick, "10.4." + std::to_string(address) + ".1");
            created += CreateFrom(id, {{"visible", false}}).is_null() ? 1 : 0;
            // Replies are thrown away at once, so they don't pile up over thousands of
            // connections.
            sink.received.erase(id);
            sink.frames.erase(id);
        }
    }
    EXPECT_LE(created, 5000);
    // After all this, newcomers from other addresses can still open a visible room and a hidden
    // one.
    EXPECT_EQ(CreateFrom(ConnectFrom("public", "10.5.0.1"), {}), Json());
    EXPECT_EQ(CreateFrom(ConnectFrom("private", "10.5.0.2"), {{"visible", false}}), Json());
}

class InvisibleCapTest : public ServerBudgetsTest {
  protected:
    static Net::ServerLimits Limits() {
        Net::ServerLimits limits;
        // With two places, a's hidden room and b's newly hidden one fill the cap.
        limits.maxInvisibleRooms = 2;
        return limits;
    }
    InvisibleCapTest() : ServerBudgetsTest(Limits()) {}
};
SERVER_LOOPS_SUITE(InvisibleCapTest);

TEST_P(InvisibleCapTest, HidingARoomCountsAgainstTheCap) {
    auto a = ConnectFrom("a", "10.6.0.1");
    auto b = ConnectFrom("b", "10.6.0.2");
    auto c = ConnectFrom("c", "10.6.0.3");
    ASSERT_EQ(CreateFrom(a, {{"visible", false}}), Json());
    ASSERT_EQ(CreateFrom(b, {}), Json());
    // Hiding an existing room takes a place just like creating a hidden one; otherwise the cap
    // could be passed in two steps.
    Request(b, {{"type", "setRoom"}, {"visible", false}});
    EXPECT_EQ(CreateFrom(c, {{"visible", false}}), "tooManyRooms");
    ASSERT_EQ(CreateFrom(c, {}), Json());
    Request(c, {{"type", "setRoom"}, {"visible", false}});
    // c's room itself was allowed because it was visible. The refusal to hide it comes as a plain
    // error, since nothing was being created.
    EXPECT_EQ(Take(c, "error").at(0)["code"], "tooManyRooms");
    // Showing the room gives its place back, and c's next attempt to hide succeeds.
    Request(b, {{"type", "setRoom"}, {"visible", true}});
    Request(c, {{"type", "setRoom"}, {"visible", false}});
    EXPECT_EQ(Take(c, "roomChanged").back()["visible"], false);
}

TEST_P(ServerBudgetsTest, AConnectionOverItsRateIsRefusedAndClosedWhenItKeepsOn) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    auto other = CreateRoom("o", {{"room", "o"}});
    Clear();
    const std::string write = R"({"v":1,"type":"setProps","props":{"k":1}})";
    // The burst (200, hello and create included) goes through, then the rate holds.
    for (int i = 0; i < 220; ++i) {
        core.OnMessage(a, write);
    }
    core.Flush();
    auto errors = Take(a, "error");
    ASSERT_THAT(errors, SizeIs(22));
    EXPECT_EQ(errors[0]["code"], "rateLimited");
    EXPECT_THAT(Take(b, "props"), SizeIs(198));
    // A second later 50 more are welcome.
    now = 1;
    Clear();
    for (int i = 0; i < 50; ++i) {
        core.OnMessage(a, write);
    }
    core.Flush();
    EXPECT_THAT(Take(a, "error"), SizeIs(0));
    EXPECT_TRUE(sink.closed.empty());
    // Going on over the rate: closed once 100 are refused within ten seconds.
    for (int i = 0; i < 78; ++i) {
        core.OnMessage(a, write);
    }
    core.Flush();
    EXPECT_TRUE(sink.closed.empty());
    core.OnMessage(a, write);
    core.Flush();
    EXPECT_EQ(sink.closed[a], "rate limited");
    // The room is told as if a had left. Actor 1 is a, who created it.
    EXPECT_EQ(Take(b, "memberLeft").at(0)["actor"], 1);
    // Nobody else is touched.
    Clear();
    Request(other, {{"type", "setProps"}, {"props", {{"k", 1}}}});
    EXPECT_THAT(Take(other, "propsAck"), SizeIs(1));
}

TEST_P(ServerBudgetsTest, BytesPerSecondAreBudgetedToo) {
    auto a = CreateRoom("a", {{"room", "r"}});
    Clear();
    // About 20 KB: 50 of them a second would be 1 MB/s, four times the byte rate.
    const std::string write =
        Json({{"v", 1},
              {"type", "setProps"},
              {"props", {{"k", std::vector<std::string>(10, std::string(2000, 'x'))}}}})
            .dump();
    // Sends a batch at one moment and returns how many got through. A refusal for any other reason
    // than the rate fails the test.
    auto accepted = [&](int sent) {
        for (int i = 0; i < sent; ++i) {
            core.OnMessage(a, write);
        }
        core.Flush();
        auto errors = Take(a, "error");
        for (const Json& error : errors) {
            EXPECT_EQ(error["code"], "rateLimited");
        }
        Clear();
        return sent - static_cast<int>(errors.size());
    };
    const double size = static_cast<double>(write.size());
    // At about 20 KB each, 1 MiB holds some 52 writes. 60 messages are far below the 200 allowed
    // at once, so it is the bytes that run out.
    EXPECT_NEAR(accepted(60), 1024 * 1024 / size, 1.0);  // the burst, hello and create aside
    now += 1;
    // One second adds 256 KiB, enough for about 13 more. The refusals of both rounds stay under
    // 100, so the connection is kept.
    EXPECT_NEAR(accepted(50), 256 * 1024 / size, 1.0);
    EXPECT_TRUE(sink.closed.empty());
}

TEST_P(ServerBudgetsTest, AReconnectDoesNotRefillTheBudget) {
    const std::string write = R"({"v":1,"type":"setProps","props":{"k":1}})";
    auto a = CreateRoom("a", {{"room", "r"}});
    // Taken from the welcome, as the nickname can be claimed again later only with this token.
    const std::string token = Take(a, "welcome").at(0)["token"];
    for (int i = 0; i < 198; ++i) {
        core.OnMessage(a, write);
    }
    core.Flush();
    ASSERT_THAT(Take(a, "error"), SizeIs(0)) << "the burst: hello, create and 198 writes";
    core.OnClose(a);
    // The same nickname on a new connection, and a stranger from the same address: the
    // nickname's budget is spent, the address's budget before hello is its own.
    const Net::ConnectionId again = ++lastId;
    core.OnOpen(again, "1.2.3.4");
    Request(again, {{"type", "hello"}, {"nick", "a"}, {"token", token}});
    ASSERT_THAT(Take(again, "welcome"), SizeIs(1)) << "hello is read under the address's budget";
    Request(again, {{"type", "create"}, {"room", "r2"}, {"maxPlayers", 2}});
    // The create counts against the nickname, whose burst went on the closed connection. Otherwise
    // reconnecting would be a way around the rate.
    EXPECT_EQ(Take(again, "error").at(0)["code"], "rateLimited");
    auto stranger = CreateRoom("s", {{"room", "s"}});
    EXPECT_THAT(Take(stranger, "joined"), SizeIs(1));
    // Refilled with time, as before.
    now = 1;
    // The same request passes after one second, so the earlier refusal was a matter of rate and
    // not of the room.
    Request(again, {{"type", "create"}, {"room", "r2"}, {"maxPlayers", 2}});
    EXPECT_THAT(Take(again, "joined"), SizeIs(1));
}

}  // namespace
}  // namespace NetTest
