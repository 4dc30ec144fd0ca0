/*
 * Drives a server core built with very small limits and checks how it answers whatever goes beyond
 * them. SmallLimits is handed to the fixture's constructor, so the limits hold before the first
 * client connects. The tests feed in raw text or requests, then read what a client was sent with
 * Take and which connections the core closed from sink.closed. The sizes and counts in the tests
 * are chosen to fall just inside or outside these limits, so changing a limit means working
 * through the cases again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

using ::testing::SizeIs;

Net::ServerLimits SmallLimits() {
    Net::ServerLimits limits;
    // The case of 190 opening and 190 closing brackets is 380 bytes and fits, so it fails as
    // badMessage for its nesting; the 500-character string does not fit and is messageTooLarge.
    limits.maxMessageBytes = 400;
    limits.maxPropertiesPerRoom = 3;
    limits.maxKeyLength = 8;
    limits.maxStringLength = 10;
    limits.maxArrayLength = 2;
    limits.maxRooms = 2;
    limits.maxConnectionsPerAddress = 6;
    limits.maxSendQueueBytes = 2000;
    return limits;
}

class ServerLimitsTest : public ServerCoreTest {
  protected:
    ServerLimitsTest() : ServerCoreTest(SmallLimits()) {}
};
SERVER_LOOPS_SUITE(ServerLimitsTest);

TEST_P(ServerLimitsTest, BadInputIsAnsweredWithAnErrorAndOtherRoomsCarryOn) {
    // The room starts with k, so a write of x, y and z would make four properties where three are
    // allowed.
    auto a = CreateRoom("a", {{"room", "r"}, {"props", {{"k", 1}}}});
    auto b = JoinRoom("b", "r");
    auto other = CreateRoom("o", {{"room", "o"}});
    struct Case {
        std::string text;
        const char* code;
    } cases[] = {
        {"{not json", "badMessage"},
        {"[1,2]", "badMessage"},
        {R"({"v":1})", "badMessage"},
        {R"({"v":3,"type":"leave"})", "badVersion"},
        {R"({"type":"leave"})", "badVersion"},
        {R"({"v":1,"type":"dance"})", "unknownType"},
        {R"({"v":1,"type":"setProps","props":{"k":1.5}})", "badValue"},
        {R"({"v":1,"type":"setProps","props":{"k":4294967296}})", "badValue"},
        {R"({"v":1,"type":"setProps","props":{"k":{"a":1}}})", "badValue"},
        {R"({"v":1,"type":"setProps","props":{"k":["a",1]}})", "badValue"},
        {R"({"v":1,"type":"setProps","props":{"k":["a","b","c"]}})", "arrayTooLong"},
        {R"({"v":1,"type":"setProps","props":{"k":"12345678901"}})", "stringTooLong"},
        {R"({"v":1,"type":"setProps","props":{"longerkey":1}})", "keyTooLong"},
        {R"({"v":1,"type":"setProps","props":{"x":1,"y":2,"z":3}})", "tooManyProperties"},
        {R"({"v":1,"type":"setProps","props":"k"})", "badMessage"},
        {R"({"v":1,"type":"casProps","props":{"k":2}})", "badMessage"},
        {R"({"v":1,"type":"call","method":"m","args":[{"x":1}]})", "badValue"},
        {R"({"v":1,"type":"call","method":"m","target":7})", "noSuchMember"},
        {R"({"v":1,"type":"call","method":"m","args":[1,2,3]})", "arrayTooLong"},
        {R"({"v":1,"type":"hello","nick":"a"})", "alreadyWelcomed"},
        {std::string(R"({"v":1,"type":"setProps","props":{"k":")") + std::string(500, 'x') + "\"}}",
         "messageTooLarge"},
        {std::string(190, '[') + std::string(190, ']'), "badMessage"},
    };
    for (const Case& c : cases) {
        // Take leaves messages in place, so without this the second case would find two errors
        // instead of one.
        Clear();
        Raw(a, c.text);
        auto errors = Take(a, "error");
        ASSERT_THAT(errors, SizeIs(1)) << c.text;
        EXPECT_EQ(errors[0]["code"], c.code) << c.text;
        // b shares the room and would be notified of a write that went through.
        EXPECT_THAT(Take(b, "props"), SizeIs(0)) << c.text;
    }
    // Even the oversized message costs its sender an error, not the connection.
    EXPECT_TRUE(sink.closed.empty());
    Clear();
    Request(b, {{"type", "setProps"}, {"props", {{"k", 2}}}});
    EXPECT_EQ(Take(a, "props").at(0)["props"]["k"], 2);
    auto late = JoinRoom("late", "o");
    EXPECT_THAT(Take(late, "joined"), SizeIs(1));
    EXPECT_THAT(Take(other, "memberJoined"), SizeIs(1));
}

TEST_P(ServerLimitsTest, RequestsBeforeHelloAndOutsideARoomAreRefused) {
    // Opened by hand, without the hello that Connect sends, so the join comes too early.
    core.OnOpen(99, "9.9.9.9");
    Raw(99, R"({"v":1,"type":"join","room":"r"})");
    EXPECT_EQ(Take(99, "error").at(0)["code"], "notWelcomed");
    auto a = Connect("a");
    Request(a, {{"type", "setProps"}, {"props", {{"k", 1}}}});
    EXPECT_EQ(Take(a, "error").at(0)["code"], "notInRoom");
}

TEST_P(ServerLimitsTest, RoomCountIsBounded) {
    CreateRoom("a", {});
    CreateRoom("b", {});
    auto c = CreateRoom("c", {});
    EXPECT_EQ(Take(c, "createFailed").at(0)["code"], "tooManyRooms");
    EXPECT_EQ(core.RoomCount(), 2u);
}

TEST_P(ServerLimitsTest, ConnectionsPerAddressAreBounded) {
    for (Net::ConnectionId id = 1; id <= 6; ++id) {
        core.OnOpen(id, "7.7.7.7");
    }
    core.OnOpen(7, "7.7.7.7");
    core.OnOpen(8, "8.8.8.8");
    EXPECT_EQ(sink.closed.count(7), 1u);
    EXPECT_EQ(Take(7, "error").at(0)["code"], "tooManyConnections");
    EXPECT_EQ(sink.closed.count(8), 0u);
    core.OnClose(7);  // the transport reporting the close it was asked for: ignored
    core.OnClose(1);
    core.OnOpen(9, "7.7.7.7");
    EXPECT_EQ(sink.closed.count(9), 0u);
    // Ids 2 to 6, 8 and 9 make seven; the refused 7 was not counted.
    EXPECT_EQ(core.ConnectionCount(), 7u);
}

TEST_P(ServerLimitsTest, AClientThatGetsTooMuchInOneBatchIsClosedAndLeaves) {
    auto a = CreateRoom("a", {{"room", "r"}});
    auto b = JoinRoom("b", "r");
    Clear();
    for (int i = 0; i < 40; ++i) {  // b gets ~2400 bytes, a only the acks
        core.OnMessage(a, R"({"v":1,"type":"setProps","props":{"k":"0123456789"}})");
    }
    core.Flush();
    EXPECT_EQ(sink.closed[b], "send queue full");
    EXPECT_THAT(Take(b, "props"), SizeIs(0));
    // b's removal is announced to a in the batch after the one that overflowed. b joined second,
    // hence actor 2.
    core.Flush();
    EXPECT_EQ(Take(a, "memberLeft").at(0)["actor"], 2);
    EXPECT_EQ(core.ConnectionCount(), 1u);
}

}  // namespace
}  // namespace NetTest
