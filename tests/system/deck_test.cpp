/*
 * Checks the card order of the two serialized decks and the exact result of shuffling them with a
 * seeded generator. Each shuffle case pairs a deck and a seed with the cards expected at the ends,
 * which Head and Tail cut out for comparison.
 */
#include "cards/deck.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/list_extensions.hpp"

namespace {

using Cards::Deck;
using Strings = std::vector<std::string>;

// n must not exceed the size of v, here and in Tail, or the iterator leaves the vector.
Strings Head(const Strings& v, size_t n) {
    return Strings(v.begin(), v.begin() + n);
}
Strings Tail(const Strings& v, size_t n) {
    return Strings(v.end() - n, v.end());
}

TEST(Deck, FullOrders) {
    const auto full = Deck::Serialized52();
    ASSERT_EQ(full.size(), 52u);
    EXPECT_EQ(Head(full, 2), (Strings{"0-0", "0-1"}));
    EXPECT_EQ(Tail(full, 2), (Strings{"3-11", "3-12"}));
    // The second number runs fastest: 13 cards with first number 0 fill indexes 0 to 12.
    EXPECT_EQ(full[13], "1-0");

    const auto small = Deck::Serialized32();
    ASSERT_EQ(small.size(), 32u);
    EXPECT_EQ(small.front(), "0-5");
    // Eight cards per first number, 5 to 12, so index 8 starts the next group.
    EXPECT_EQ(small[8], "1-5");
    EXPECT_EQ(small.back(), "3-12");
}

// Every client must deal the same cards from the published seed.
TEST(Deck, SeededShufflesMatchKnownDeals) {
    struct Case {
        Strings deck;
        int seed;
        // An empty tail compares equal to Tail(deck, 0), so such a case checks the head alone.
        Strings head, tail;
    };
    const Case cases[] = {
        {Deck::Serialized52(), 1, {"1-7", "3-12", "1-0", "2-12", "0-8"}, {"3-8", "0-10", "1-6"}},
        {Deck::Serialized52(), 0, {"3-1", "1-8", "1-2", "0-10"}, {}},
        {Deck::Serialized32(), 0, {"3-7", "3-6", "3-9", "0-7"}, {}},
    };
    for (const auto& c : cases) {
        // Shuffle reorders in place and the cases are const, hence the copy.
        auto deck = c.deck;
        Utils::SubtractiveRandom rng(c.seed);
        Extensions::ListExtensions::Shuffle(deck, rng);
        EXPECT_EQ(Head(deck, c.head.size()), c.head) << "seed " << c.seed;
        EXPECT_EQ(Tail(deck, c.tail.size()), c.tail) << "seed " << c.seed;
    }
}

}  // namespace
