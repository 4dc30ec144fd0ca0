/*
 * Checks the message types shared by client and server by writing a message, reading it back and
 * comparing the two. Broken input is covered as well: server messages with missing or mistyped
 * fields must be unreadable, and client requests must be refused with the code of their first
 * wrong field. The request tests share one set of small limits, so that short literals are enough
 * to cross them. The last test holds the fast and the general reader of property writes to the
 * same result.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/messages/call_messages.hpp"
#include "net/messages/error_messages.hpp"
#include "net/messages/lobby_messages.hpp"
#include "net/messages/member_messages.hpp"
#include "net/messages/property_messages.hpp"
#include "net/messages/room_entry_messages.hpp"
#include "net/write_parser.hpp"

namespace NetTest {
namespace {

using Json = nlohmann::json;
namespace M = Net::Messages;

// What the server sends reads back as it was written.
TEST(MessagesTest, ServerMessagesReadBackAsWritten) {
    M::Joined joined;
    joined.created = true;
    joined.actor = 2;
    joined.name = "r";
    joined.maxPlayers = 4;
    joined.visible = false;
    joined.master = 1;
    joined.members = {{1, "a"}, {2, "b"}};
    joined.props = {{"step", 4}, {"Deck", {"1-12"}}};
    joined.code = "k2";
    const auto read = M::Joined::FromJson(joined.ToJson());
    ASSERT_TRUE(read);
    // Compares the JSON forms, which covers each field that is written; the members are compared
    // again as parsed values.
    EXPECT_EQ(read->ToJson(), joined.ToJson());
    EXPECT_EQ(read->members, joined.members);

    // Welcome appears twice because its token is optional, and both forms must survive the round
    // trip.
    const Json notices[] = {M::MemberJoined{3, "c"}.ToJson(),
                            M::MemberLeft{3}.ToJson(),
                            M::Master{2}.ToJson(),
                            M::RoomChanged{false, true}.ToJson(),
                            M::Draining{30}.ToJson(),
                            M::CallNotice{1, "gift", Json::array({"x", 2})}.ToJson(),
                            M::Welcome{"a", "00ff"}.ToJson(),
                            M::Welcome{"a", std::nullopt}.ToJson()};
    for (const Json& notice : notices) {
        SCOPED_TRACE(notice.dump());
        EXPECT_EQ(notice["v"], 1);
        // The type picks the reader. Whatever is not named here is read as a Welcome, so a new
        // kind of notice needs its own branch.
        const std::string type = notice["type"];
        Json again;
        if (type == "memberJoined") {
            again = M::MemberJoined::FromJson(notice)->ToJson();
        } else if (type == "memberLeft") {
            again = M::MemberLeft::FromJson(notice)->ToJson();
        } else if (type == "master") {
            again = M::Master::FromJson(notice)->ToJson();
        } else if (type == "roomChanged") {
            again = M::RoomChanged::FromJson(notice)->ToJson();
        } else if (type == "draining") {
            again = M::Draining::FromJson(notice)->ToJson();
        } else if (type == "call") {
            again = M::CallNotice::FromJson(notice)->ToJson();
        } else {
            again = M::Welcome::FromJson(notice)->ToJson();
        }
        EXPECT_EQ(again, notice);
    }
}

// A present field of the wrong type is as bad as a missing one: a number for visible is not taken
// as true, and a token of 5 is not treated as no token.
TEST(MessagesTest, ServerMessagesWithMissingFieldsAreUnreadable) {
    EXPECT_FALSE(M::Joined::FromJson(Json::parse(R"({"type":"joined","actor":1})")));
    EXPECT_FALSE(M::Joined::FromJson(Json::parse(
        R"({"actor":1,"room":{"name":"r","maxPlayers":4,"visible":true,"open":true,"master":1,)"
        R"("members":[{"actor":"1","nick":"a"}],"props":{}}})")));
    EXPECT_FALSE(M::MemberJoined::FromJson(Json::parse(R"({"actor":1})")));
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become actor 0, so the
    // reader has to check the range before narrowing.
    EXPECT_FALSE(M::Master::FromJson(Json::parse(R"({"actor":4294967296})")));
    EXPECT_FALSE(M::RoomChanged::FromJson(Json::parse(R"({"visible":1,"open":true})")));
    EXPECT_FALSE(M::RoomList::FromJson(Json::parse(R"({"rooms":[{"name":"r"}]})")));
    EXPECT_FALSE(M::Welcome::FromJson(Json::parse(R"({"nick":"a","token":5})")));
}

TEST(MessagesTest, RoomListTextReadsAsTheRoomsItWasWrittenFrom) {
    std::string text;
    M::RoomList::AppendHead(text, 2);
    // Property values are passed as JSON text: "3" reads back as the number 3, and x in its own
    // quotes as a string. The room name is plain text, so Append has to escape the quote inside
    // it.
    M::RoomListEntry::Append(text, "r\"1", 1, 4, false, {{"game", "3"}, {"name", "\"x\""}});
    // The separator is the caller's job; without it the text would not parse.
    text += ',';
    M::RoomListEntry::Append(text, "r2", 0, 2, true, {});
    // The tail carries the number that reads back as more, and it closes the list, so it comes
    // last.
    M::RoomList::AppendTail(text, 7);
    const auto list = M::RoomList::FromJson(Json::parse(text));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->from, 2u);
    EXPECT_EQ(list->more, 7u);
    ASSERT_EQ(list->rooms.size(), 2u);
    EXPECT_EQ(list->rooms[0].name, "r\"1");
    EXPECT_EQ(list->rooms[0].playerCount, 1);
    EXPECT_FALSE(list->rooms[0].open);
    EXPECT_EQ(list->rooms[0].properties.at("game").AsInt(), 3);
    EXPECT_EQ(list->rooms[0].properties.at("name").AsString(), "x");
    EXPECT_TRUE(list->rooms[1].properties.empty());
}

// Low enough for the literals below: a room name of 11 characters passes the string limit of 10,
// three arguments pass the array limit of 2, and 7 players pass the room limit of 6.
Net::ServerLimits Limits() {
    Net::ServerLimits limits;
    limits.maxKeyLength = 8;
    limits.maxStringLength = 10;
    limits.maxArrayLength = 2;
    limits.maxMembersPerRoom = 6;
    return limits;
}

struct Refused {
    const char* message;
    Net::ErrorCode code;
};

// The first wrong field decides the answer, in the order the server has always checked them.
TEST(MessagesTest, RequestsAreRefusedForTheirFirstWrongField) {
    // Several entries hold two faults to pin the order of the checks. The 11-character room name
    // comes with maxPlayers 0 and must answer StringTooLong, so the name is checked before the
    // player count. The value 1.5 in props wins over the wrong lobbyProps in the same way. The
    // nine-character code is refused although strings may have 10, so codes have a tighter limit
    // than room names.
    const Refused creates[] = {
        {R"({"room":"","maxPlayers":0})", Net::ErrorCode::BadMessage},
        {R"({"room":"12345678901","maxPlayers":0})", Net::ErrorCode::StringTooLong},
        {R"({"room":"a\u0000b","maxPlayers":2})", Net::ErrorCode::BadValue},
        {R"({"code":"","maxPlayers":2})", Net::ErrorCode::BadMessage},
        {R"({"code":"123456789","maxPlayers":0})", Net::ErrorCode::StringTooLong},
        {R"({"maxPlayers":7})", Net::ErrorCode::BadValue},
        {R"({"maxPlayers":2,"open":1})", Net::ErrorCode::BadMessage},
        {R"({"maxPlayers":2,"props":{"k":1.5},"lobbyProps":7})", Net::ErrorCode::BadValue},
        {R"({"maxPlayers":2,"lobbyProps":["123456789"]})", Net::ErrorCode::BadMessage},
        {R"({"maxPlayers":2,"authority":{"game":"cre","speed":2}})", Net::ErrorCode::BadMessage},
    };
    for (const Refused& refused : creates) {
        SCOPED_TRACE(refused.message);
        const auto create = M::Create::FromJson(Json::parse(refused.message), Limits());
        ASSERT_FALSE(create);
        EXPECT_EQ(create.Code(), refused.code);
        EXPECT_FALSE(create.Message().empty());
    }
    // A method name is measured as a key, so nine characters give KeyTooLong and not
    // StringTooLong. A target that is a string or 0 answers NoSuchMember, the same as a member who
    // is not there.
    const Refused calls[] = {
        {R"({"method":""})", Net::ErrorCode::BadMessage},
        {R"({"method":"123456789"})", Net::ErrorCode::KeyTooLong},
        {R"({"method":"m","args":{}})", Net::ErrorCode::BadMessage},
        {R"({"method":"m","args":[1,2,3]})", Net::ErrorCode::ArrayTooLong},
        {R"({"method":"m","args":[1.5]})", Net::ErrorCode::BadValue},
        {R"({"method":"m","target":"2"})", Net::ErrorCode::NoSuchMember},
        {R"({"method":"m","target":0})", Net::ErrorCode::NoSuchMember},
    };
    for (const Refused& refused : calls) {
        SCOPED_TRACE(refused.message);
        const auto call = M::CallRequest::FromJson(Json::parse(refused.message), Limits());
        ASSERT_FALSE(call);
        EXPECT_EQ(call.Code(), refused.code);
    }
    EXPECT_EQ(M::Hello::FromJson(Json::parse(R"({"nick":""})"), Limits()).Code(),
              Net::ErrorCode::BadNickname);
    EXPECT_EQ(M::Hello::FromJson(Json::parse(R"({"nick":"123456789"})"), Limits()).Code(),
              Net::ErrorCode::StringTooLong);
    // A code alone does not identify a room; the room name is required as well.
    EXPECT_EQ(M::Join::FromJson(Json::parse(R"({"code":"k"})"), Limits()).Code(),
              Net::ErrorCode::BadMessage);
    EXPECT_EQ(M::SetMaster::FromJson(Json::parse(R"({"actor":0})")).Code(),
              Net::ErrorCode::NoSuchMember);
    EXPECT_EQ(M::SetRoom::FromJson(Json::parse(R"({"visible":"no"})")).Code(),
              Net::ErrorCode::BadMessage);
    EXPECT_EQ(M::ListRooms::FromJson(Json::parse(R"({"from":-1})")).Code(),
              Net::ErrorCode::BadMessage);
}

// What the client sends is what the server reads.
TEST(MessagesTest, ClientRequestsReadAsTheyWereSent) {
    M::Create create;
    create.room = "r";
    create.makeCode = true;
    create.maxPlayers = 4;
    create.open = false;
    create.props = {{"game", 1}};
    create.lobbyProps = {"game", "game", "speed"};
    create.authority = M::AuthorityRequest{"tbl", 1};
    const Json sent = create.ToJson();
    // Client requests are written with version 2, while the server's notices above carry version
    // 1.
    EXPECT_EQ(sent["v"], 2);
    const auto read = M::Create::FromJson(sent, Limits());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->room, "r");
    EXPECT_TRUE(read->makeCode);
    EXPECT_FALSE(read->open);
    // The reader drops repeated lobby keys and keeps the order: game, game, speed becomes game,
    // speed.
    EXPECT_EQ(read->lobbyProps, (std::vector<std::string>{"game", "speed"}));
    ASSERT_TRUE(read->authority);
    EXPECT_EQ(read->authority->game, "tbl");

    const auto call =
        M::CallRequest::FromJson(M::CallRequest{"m", Json::array({true}), 3}.ToJson(), Limits());
    ASSERT_TRUE(call);
    EXPECT_EQ(call->target, 3);
    const auto hello = M::Hello::FromJson(M::Hello{"a", "2", "tok"}.ToJson(), Limits());
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->token, "tok");
    EXPECT_EQ(M::Join::FromJson(M::Join{"r", "k"}.ToJson(), Limits())->code, "k");
}

// Both readers of a property write hand the apply path the same entries, and the notice
// written from them is the props object as the JSON encoder writes it.
TEST(MessagesTest, BothWriteReadersGiveTheSameWrite) {
    // The texts hold awkward but valid input: blanks inside an array, keys out of alphabetical
    // order, a null value, and an "expected" on a plain setProps.
    const std::string texts[] = {
        R"({"v":1,"type":"setProps","props":{"step":5,"b":[ "x" ]},"expected":{"k":1}})",
        R"({"v":1,"type":"casProps","props":{"b":true,"a":null},"expected":{"step":4}})",
    };
    // One parser and one reader serve both texts, so anything left over from the first write would
    // show up in the second.
    Net::WriteParser fast(Limits());
    M::PropertyWriteReader general;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Json message = Json::parse(text);
        ASSERT_TRUE(fast.Parse(text));
        const M::PropertyWrite quick = fast.Write();
        // The general reader is told whether the write is a compare-and-set, whereas the fast one
        // finds it in the text. The check below makes sure they agree.
        const auto read = general.Read(message, message["type"] == "casProps", Limits());
        ASSERT_TRUE(read);
        EXPECT_EQ(quick.compareAndSet, read->compareAndSet);
        ASSERT_EQ(quick.props.size(), read->props.size());
        // Compared position by position, so order counts. The parsed JSON object keeps its keys
        // sorted, which puts "b" before "step" although the text has them the other way round; the
        // fast reader must deliver the same order.
        for (std::size_t i = 0; i < quick.props.size(); ++i) {
            EXPECT_EQ(quick.props[i].key, read->props[i].key);
            EXPECT_EQ(quick.props[i].text, read->props[i].text);
        }
        EXPECT_EQ(quick.expected.size(), read->expected.size());
        std::string fromFast;
        std::string fromGeneral;
        M::Props::Append(fromFast, 7, quick.props);
        M::Props::Append(fromGeneral, 7, read->props);
        EXPECT_EQ(fromFast, fromGeneral);
        // Parsed again before comparing, so this checks the content of the notice and not its
        // spacing.
        EXPECT_EQ(Json::parse(fromFast)["props"], message["props"]);
    }
    // Keys the fast reader never takes are quoted as the encoder quotes them.
    const Json escaped = Json::parse(R"({"props":{"a\"b\\c\n":1}})");
    const auto read = general.Read(escaped, false, Limits());
    ASSERT_TRUE(read);
    std::string text;
    M::Props::Append(text, 1, read->props);
    // The expected text takes its props from the encoder's own dump, so the quote, the backslash
    // and the newline in the key must be escaped exactly as the encoder does it.
    EXPECT_EQ(text, R"({"v":1,"type":"props","actor":1,"props":)" + escaped["props"].dump() + "}");
    // A compare-and-set without an "expected" object is refused, as there is nothing to compare
    // with.
    EXPECT_EQ(general.Read(Json::parse(R"({"props":{}})"), true, Limits()).Code(),
              Net::ErrorCode::BadMessage);
}

}  // namespace
}  // namespace NetTest
