/*
 * Checks that the scanner finds fields of the outermost object, returns their raw text, and
 * answers nothing when the text is broken or the value has another kind.
 */
#include "relay/json_scan.hpp"

#include <gtest/gtest.h>

namespace {

using Relay::JsonScan;

TEST(JsonScan, FindsTopLevelFieldsPastNestedValues) {
    // The second Deck string holds braces and an escaped quote, which must not end props early,
    // and the outer expected has spaces around its colon.
    const std::string_view write =
        R"({"v":1,"type":"casProps","props":{"step":7,"Deck":["0-1","x}\"{"],"expected":{"step":1}},)"
        R"( "expected" : {"step":6}})";
    EXPECT_EQ(JsonScan::String(write, "type"), "casProps");
    EXPECT_EQ(JsonScan::Field(write, "props"),
              R"({"step":7,"Deck":["0-1","x}\"{"],"expected":{"step":1}})");
    // The top-level "expected", not the one inside "props".
    const auto expected = JsonScan::Field(write, "expected");
    ASSERT_TRUE(expected);
    // Taking the nested field by mistake would give 1.
    EXPECT_EQ(JsonScan::Integer(*expected, "step"), 6);
    EXPECT_EQ(JsonScan::Integer(write, "v"), 1);
}

TEST(JsonScan, AnswersNothingForMissingOrBrokenFields) {
    const struct {
        std::string_view text;
        std::string_view key;
    } cases[] = {
        {R"({"type":"hello"})", "nick"},
        {R"({"props":{"step":1}})", "step"},                      // only nested
        {R"({"type":"casProps","props":{"step":1)", "expected"},  // cut short
        {R"({"type":"hel)", "type"},
        {R"(["type","hello"])", "type"},
        {"", "type"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(JsonScan::Field(c.text, c.key)) << c.text;
    }
    // Digits inside quotes are a string, so Integer does not convert them.
    EXPECT_FALSE(JsonScan::Integer(R"({"step":"7"})", "step"));
    EXPECT_FALSE(JsonScan::String(R"({"type":7})", "type"));
}

}  // namespace
