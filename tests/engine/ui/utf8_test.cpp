#include "engine/ui/utf8.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(Utf8Test, LengthTruncateAndPopBackWorkOnCodePoints) {
    struct Case {
        std::string text;
        size_t length;
        std::string firstTwo;
        std::string popped;
    };
    for (const Case& c : std::vector<Case>{
             {"", 0, "", ""},
             {"ab", 2, "ab", "a"},
             {"čšž", 3, "čš", "čš"},
             {"a€", 2, "a€", "a"},
             {"\xF0\x9F\x82\xA1x", 2, "\xF0\x9F\x82\xA1x", "\xF0\x9F\x82\xA1"},  // a 4-byte card
             {"a\x8D", 2, "a\x8D", "a"},  // a stray continuation byte counts alone
         }) {
        EXPECT_EQ(Utf8::Length(c.text), c.length) << c.text;
        EXPECT_EQ(Utf8::Truncate(c.text, 2), c.firstTwo) << c.text;
        std::string s = c.text;
        Utf8::PopBack(s);
        EXPECT_EQ(s, c.popped) << c.text;
    }
}

TEST(Utf8Test, CleanDropsInvalidSequencesAndControls) {
    EXPECT_EQ(Utf8::Clean("Ša\tb\x7F\xC0\xAF\xED\xA0\x80\xE2\x82"), "Šab");  // overlong, surrogate
    EXPECT_EQ(Utf8::Clean("Iași"), "Iași");
}

}  // namespace
}  // namespace Platform
