#include "net/write_parser.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/frame_pool.hpp"
#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

using ::testing::SizeIs;

Net::ServerLimits SmallLimits() {
    Net::ServerLimits limits;
    limits.maxKeyLength = 8;
    limits.maxStringLength = 10;
    limits.maxArrayLength = 3;
    return limits;
}

// The parser's reading of a set against the JSON reader's: same keys in the reader's order,
// each value's text what the encoder writes for it.
void ExpectSameAsReader(std::span<const Net::WriteParser::Entry> entries, const Json& set) {
    ASSERT_EQ(entries.size(), set.size());
    std::size_t i = 0;
    for (const auto& [key, value] : set.items()) {
        EXPECT_EQ(entries[i].key, key);
        EXPECT_EQ(entries[i].text, value.dump()) << key;
        EXPECT_EQ(entries[i].IsNull(), value.is_null()) << key;
        ++i;
    }
}

TEST(WriteParserTest, AcceptedWritesReadAsTheJsonReaderReadsThem) {
    const std::string accepted[] = {
        R"({"v":1,"type":"setProps","props":{"step":5}})",
        R"({"type":"casProps","props":{"b":true,"a":false},"expected":{"step":4},"v":1})",
        " {\n\t\"v\" : 1 , \"type\" : \"casProps\" ,\r\n \"props\" : { \"z\" : [ \"0-1\" , "
        "\"2 3\" ] , \"y\" : [ ] } , \"expected\" : { \"z\" : null } } \n",
        R"({"v":1,"type":"setProps","props":{"min":-2147483648,"max":2147483647,"zero":0}})",
        R"({"v":1,"type":"setProps","props":{"gone":null,"empty":"","list":[]}})",
        // Raw UTF-8 of two, three and four bytes, kept as it is.
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xc3\xa4\xe2\x82\xac\xf0\x9f\x82\xa1\"}"
        "}",
        // Fields the write does not use, and expected on a setProps, are read past.
        R"({"v":1,"type":"setProps","props":{},"expected":{"k":1},"id":7,"tag":["x"],"o":{"p":"q"}})",
        R"({"v":1,"type":"setProps","props":{"Deck":["1-12","0-3"],"current":3}})",
    };
    Net::WriteParser parser(SmallLimits());
    for (const std::string& text : accepted) {
        SCOPED_TRACE(text);
        const Json message = Json::parse(text);
        ASSERT_TRUE(parser.Parse(text));
        EXPECT_EQ(parser.CompareAndSet(), message["type"] == "casProps");
        ExpectSameAsReader(parser.Props(), message["props"]);
        if (parser.CompareAndSet()) {
            ExpectSameAsReader(parser.Expected(), message["expected"]);
        }
        std::string out = "x";
        parser.AppendProps(out);
        EXPECT_EQ(out, "x" + message["props"].dump());
    }
}

TEST(WriteParserTest, RefusesEverythingButThePlainCommonForm) {
    const std::string refused[] = {
        // Malformed.
        "",
        "{",
        R"({"v":1,"type":"setProps","props":{"k":1})",
        R"({"v":1,"type":"setProps","props":{"k":1}}x)",
        R"({"v":1,"type":"setProps","props":{"k":1,}})",
        R"({"v":1,"type":"setProps","props":{"k" 1}})",
        R"({"v":1,"type":"setProps","props":{"k":tru}})",
        R"({"v":1,"type":"setProps","props":{"k":01}})",
        R"({"v":1,"type":"setProps","props":{"k":["a",]}})",
        R"({"v":1,"type":"setProps","props":{"k":"a)",
        "\xef\xbb\xbf{\"v\":1,\"type\":\"setProps\",\"props\":{}}",
        // Not a write, or not version 1, or a part missing.
        R"({"v":1,"type":"call","method":"m"})",
        R"({"v":2,"type":"setProps","props":{}})",
        R"({"v":"1","type":"setProps","props":{}})",
        R"({"v":1.0,"type":"setProps","props":{}})",
        R"({"type":"setProps","props":{}})",
        R"({"v":1,"type":"setProps"})",
        R"({"v":1,"type":"casProps","props":{}})",
        R"({"v":1,"type":"setProps","props":[]})",
        // Values of a wrong kind or over a limit.
        R"({"v":1,"type":"setProps","props":{"k":1.5}})",
        R"({"v":1,"type":"setProps","props":{"k":1e3}})",
        R"({"v":1,"type":"setProps","props":{"k":-0}})",
        R"({"v":1,"type":"setProps","props":{"k":2147483648}})",
        R"({"v":1,"type":"setProps","props":{"k":-2147483649}})",
        R"({"v":1,"type":"setProps","props":{"k":99999999999999999999}})",
        R"({"v":1,"type":"setProps","props":{"k":{"a":1}}})",
        R"({"v":1,"type":"setProps","props":{"k":["a",1]}})",
        R"({"v":1,"type":"setProps","props":{"k":[["a"]]}})",
        R"({"v":1,"type":"setProps","props":{"k":["a","b","c","d"]}})",
        R"({"v":1,"type":"setProps","props":{"k":"12345678901"}})",
        R"({"v":1,"type":"setProps","props":{"k":["12345678901"]}})",
        R"({"v":1,"type":"setProps","props":{"longerkey":1}})",
        R"({"v":1,"type":"setProps","props":{"":1}})",
        R"({"v":1,"type":"casProps","props":{},"expected":{"k":1.5}})",
        // Escapes, duplicates, control characters, broken UTF-8, deep nesting.
        R"({"v":1,"type":"setProps","props":{"k":"\u0041"}})",
        R"({"v":1,"type":"setProps","props":{"k":"a\"b"}})",
        R"({"v":1,"type":"setProps","props":{"k":1,"k":2}})",
        R"({"v":1,"type":"setProps","props":{"k":1},"props":{"j":2}})",
        R"({"v":1,"v":1,"type":"setProps","props":{}})",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"a\tb\"}}",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xc0\x80\"}}",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xed\xa0\x80\"}}",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xf4\x90\x80\x80\"}}",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xe2\x82\"}}",
        "{\"v\":1,\"type\":\"setProps\",\"props\":{\"k\":\"\xff\"}}",
        R"({"v":1,"type":"setProps","props":{},"deep":)" + std::string(5000, '[') +
            std::string(5000, ']') + "}",
    };
    Net::WriteParser parser(SmallLimits());
    for (const std::string& text : refused) {
        EXPECT_FALSE(parser.Parse(text)) << text;
    }
    // A refusal leaves the parser fit for the next message.
    EXPECT_TRUE(parser.Parse(R"({"v":1,"type":"setProps","props":{"k":1}})"));
    ExpectSameAsReader(parser.Props(), Json{{"k", 1}});
}

class ServerWriteTest : public ServerCoreTest {};
SERVER_LOOPS_SUITE(ServerWriteTest);

// Writes the parser leaves to the general path are answered as they always were, and the values
// they store compare equal to the same values written plainly.
TEST_P(ServerWriteTest, WritesOutsideTheCommonFormKeepTheirMeaning) {
    auto a = CreateRoom("a", {{"room", "r"}, {"props", {{"step", 1}}}});
    auto b = JoinRoom("b", "r");
    Clear();
    Raw(a, R"({"v":1,"type":"setProps","props":{"name":"\u00c4x","k":1,"k":2,"list":[ "a" ]}})");
    auto props = Take(b, "props");
    ASSERT_THAT(props, SizeIs(1));
    EXPECT_EQ(props[0]["props"], (Json{{"name", "\xc3\x84x"}, {"k", 2}, {"list", {"a"}}}));
    // The plain spellings of the stored values match them.
    Raw(a,
        "{\"v\":1,\"type\":\"casProps\",\"props\":{\"step\":2},"
        "\"expected\":{\"name\":\"\xc3\x84x\",\"k\":2,\"list\":[\"a\"],\"step\":1}}");
    ASSERT_THAT(Take(b, "props"), SizeIs(2));
    // And the escaped spelling matches a value written plainly; a bool never matches a number.
    Raw(a, R"({"v":1,"type":"casProps","props":{"step":3},"expected":{"name":"\u00C4x"}})");
    ASSERT_THAT(Take(b, "props"), SizeIs(3));
    Raw(a, R"({"v":1,"type":"casProps","props":{"step":4},"expected":{"step":true}})");
    EXPECT_THAT(Take(b, "props"), SizeIs(3));
    Raw(a, R"({"v":1,"type":"setProps","props":{"k":2.5}})");
    auto errors = Take(a, "error");
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_EQ(errors[0]["code"], "badValue");
    auto c = JoinRoom("c", "r");
    EXPECT_EQ(Take(c, "joined").at(0)["room"]["props"],
              (Json{{"name", "\xc3\x84x"}, {"k", 2}, {"list", {"a"}}, {"step", 3}}));
}

// The notification of a write is the write's entries in key order, encoded as before.
TEST_P(ServerWriteTest, NotificationTextIsTheEncodersForSpacedAndUnorderedWrites) {
    auto a = CreateRoom("a", {{"room", "r"}});
    const std::size_t before = sink.frames[a].size();
    Raw(a, R"( { "type" : "casProps", "v" : 1, "expected" : { },
                "props" : { "z" : [ "1-2" , "0-0" ], "a" : null, "m" : -7 } } )");
    ASSERT_THAT(sink.frames[a], SizeIs(before + 1));
    EXPECT_EQ(*sink.frames[a].back(),
              R"({"v":1,"type":"props","actor":1,"props":{"a":null,"m":-7,"z":["1-2","0-0"]}})");
}

TEST(FramePoolTest, AFrameStillHeldIsNeverHandedOutAgain) {
    Net::FramePool pool;
    std::vector<Net::Frame> held;
    for (int i = 0; i < 50; ++i) {
        auto text = pool.Take();
        EXPECT_TRUE(text->empty());
        *text = std::to_string(i);
        if (i % 3 == 0) {
            held.push_back(std::move(text));  // a receiver that has not written it yet
        }
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(*held[i], std::to_string(i * 3));
    }
    // Once let go, a buffer comes back.
    const std::string* released = held.back().get();
    held.clear();
    bool reused = false;
    for (int i = 0; i < 100 && !reused; ++i) {
        reused = pool.Take().get() == released;
    }
    EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace NetTest
