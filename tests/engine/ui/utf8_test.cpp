/*
 * Table tests for the UTF-8 helpers behind text editing: counting, cutting, cleaning, decoding and
 * appending by code point instead of by byte. Besides good text of one to four bytes per letter,
 * the tables hold broken sequences, because the helpers must give a defined result for those too.
 */
#include "engine/ui/utf8.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(Utf8Test, LengthTruncateAndPopBackWorkOnCodePoints) {
    struct Case {
        std::string text;
        size_t length;
        // The text cut to two code points; a shorter text comes back whole.
        std::string firstTwo;
        // The text without its last code point; an empty one stays empty.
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
        // PopBack edits its argument, so it works on a copy.
        std::string s = c.text;
        Utf8::PopBack(s);
        EXPECT_EQ(s, c.popped) << c.text;
    }
}

TEST(Utf8Test, CleanDropsInvalidSequencesAndControls) {
    // The tab and 0x7F go as controls. The last two bytes begin a three-byte letter that is cut
    // short.
    EXPECT_EQ(Utf8::Clean("Ša\tb\x7F\xC0\xAF\xED\xA0\x80\xE2\x82"), "Šab");  // overlong, surrogate
    EXPECT_EQ(Utf8::Clean("Iași"), "Iași");
}

TEST(Utf8Test, DecodeReadsOneCodePointAndAppendWritesItBack) {
    struct Case {
        std::string bytes;
        size_t length;  // 0: not valid UTF-8 there
        // Not compared when length is 0.
        char32_t code;
    };
    for (const Case& c : std::vector<Case>{
             {"A", 1, U'A'},
             {"\xC5\xA0", 2, U'\u0160'},      // Š
             {"\xE2\x82\xAC", 3, U'\u20AC'},  // €
             {"\xF0\x9F\x82\xA1", 4, U'\U0001F0A1'},
             {"\xC0\xAF", 0, 0},          // overlong
             {"\xED\xA0\x80", 0, 0},      // surrogate
             {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
             {"\xE2\x82", 0, 0},          // cut short
             {"\x8D", 0, 0},              // stray continuation byte
         }) {
        // A value that none of the cases decode to, so a write by a failed Decode would show.
        char32_t code = U'?';
        EXPECT_EQ(Utf8::Decode(c.bytes, 0, code), c.length) << c.bytes;
        if (c.length == 0) {
            EXPECT_EQ(code, U'?') << "left untouched";
            continue;
        }
        EXPECT_EQ(code, c.code) << c.bytes;
        std::string written;
        // The way back must give the very same bytes.
        Utf8::Append(code, written);
        EXPECT_EQ(written, c.bytes);
    }
}

}  // namespace
}  // namespace Platform
