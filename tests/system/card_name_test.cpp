/*
 * Checks that card names of the form suit-rank survive a round trip for all 52 cards, and that
 * anything but the exact canonical spelling throws CardNameError.
 */
#include "cards/card_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Cards::CardName;
using Cards::CardRank;
using Cards::CardSuit;

TEST(CardName, RoundTripsEveryCard) {
    for (int s = 0; s < 4; ++s) {
        for (int r = 0; r < 13; ++r) {
            const auto name =
                CardName::Serialize(static_cast<CardSuit>(s), static_cast<CardRank>(r));
            const auto parsed = CardName::Parse(name);
            EXPECT_EQ(static_cast<int>(parsed.suit), s) << name;
            EXPECT_EQ(static_cast<int>(parsed.rank), r) << name;
        }
    }
    // Serialize also accepts plain integers.
    EXPECT_EQ(CardName::Serialize(2, 9), "2-9");
    EXPECT_EQ(CardName::Parse("0-0"), (CardName::Parsed{CardSuit::Club, CardRank::Two}));
    EXPECT_EQ(CardName::Parse("3-12"), (CardName::Parsed{CardSuit::Spade, CardRank::Ace}));
}

TEST(CardName, MalformedNamesAreCatchableErrors) {
    // Covers values out of range, missing parts, signs, spaces, leading zeros and numbers too
    // large for a 32-bit int.
    const char* bad[] = {"",     "x-1",           "4-0",           "0-13", "1-",   "-1-2", "1-2-3",
                         " 1-2", "01-2",          "1-02",          "1-2 ", "1+2",  "12",   "-",
                         "0--1", "1-99999999999", "99999999999-1", "1-a",  "+1-2", "1--0"};
    for (const char* name : bad) {
        EXPECT_THROW(CardName::Parse(name), Cards::CardNameError) << '"' << name << '"';
    }
    // The explicit length of 4 keeps the embedded NUL; otherwise the string would end at "1-". The
    // literal is split because "\02" would be read as one octal escape.
    EXPECT_THROW(CardName::Parse(std::string("1-\0"
                                             "2",
                                             4)),
                 Cards::CardNameError);
}

}  // namespace
