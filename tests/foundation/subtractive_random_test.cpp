/*
 * Fixes the exact output of the seeded generator, the ranges of its results, which calls use up a
 * sample and which arguments it rejects. Many checks run two generators from one seed side by
 * side: if their next values agree, both stand at the same place in the stream. The last test
 * covers the shared generator, which belongs to the current engine.
 */
#include "utils/subtractive_random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/engine.hpp"
#include "utils/g_random.hpp"

namespace {

using Utils::SubtractiveRandom;

// The literal values tie down both the raw stream and the way a bound scales it, so a change to
// either shows here even if the generator still agrees with itself.
TEST(SubtractiveRandom, KnownSequences) {
    SubtractiveRandom zero(0);
    EXPECT_EQ(zero.Next(), 1976681210);
    EXPECT_EQ(zero.Next(), 551155468);
    EXPECT_EQ(zero.Next(), 2145952487);

    SubtractiveRandom r(12345);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(r.Next(52));
    EXPECT_EQ(draws, (std::vector<int>{31, 43, 37, 23, 8}));
}

TEST(SubtractiveRandom, SameSeedSameStream) {
    for (int32_t seed : {1, -1, 7919, INT_MAX, INT_MIN}) {
        SubtractiveRandom a(seed), b(seed);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(a.Next(), b.Next()) << "seed " << seed;
    }
}

TEST(SubtractiveRandom, NegativeSeedIsItsMagnitude) {
    SubtractiveRandom neg(-12345), pos(12345);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(neg.Next(), pos.Next());
}

// |INT_MIN| wraps to INT_MIN itself; the initialisation must wrap instead of overflowing
// (the sanitizer build checks that) and still give values in range.
TEST(SubtractiveRandom, SmallestSeedWrapsAndStaysInRange) {
    SubtractiveRandom r(INT_MIN);
    for (int i = 0; i < 1000; ++i) {
        const double s = r.Sample();
        ASSERT_GE(s, 0.0);
        ASSERT_LT(s, 1.0);
    }
}

TEST(SubtractiveRandom, BoundsHold) {
    SubtractiveRandom r(42);
    for (int i = 0; i < 2000; ++i) {
        const int a = r.Next(7);
        ASSERT_GE(a, 0);
        ASSERT_LT(a, 7);
        // The lower bound is included and the upper one is not, so the results run from -3 to 3.
        const int b = r.Next(-3, 4);
        ASSERT_GE(b, -3);
        ASSERT_LT(b, 4);
        // The width of this range is 4294967295, which does not fit an int. The lower bound needs
        // no check, since no int lies below INT_MIN.
        const int c = r.Next(INT_MIN, INT_MAX);  // the widest range still fits
        ASSERT_LT(c, INT_MAX);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

// Calls that must not consume a sample, and one that must.
TEST(SubtractiveRandom, WhichCallsDraw) {
    struct Case {
        const char* what;
        void (*call)(SubtractiveRandom&);
        bool draws;
    };
    // Next(5, 6) has one possible result and Next(5, 5) has an empty range, so both return 5
    // without drawing. Next(0) can only give 0 as well, yet it draws.
    const Case cases[] = {
        {"Next(5, 6)", [](SubtractiveRandom& r) { EXPECT_EQ(r.Next(5, 6), 5); }, false},
        {"Next(5, 5)", [](SubtractiveRandom& r) { EXPECT_EQ(r.Next(5, 5), 5); }, false},
        {"Next(0)", [](SubtractiveRandom& r) { EXPECT_EQ(r.Next(0), 0); }, true},
        {"Next(-1, 1)", [](SubtractiveRandom& r) { (void)r.Next(-1, 1); }, true},
    };
    for (const auto& c : cases) {
        SubtractiveRandom probe(99), reference(99);
        c.call(probe);
        // The reference takes one sample by hand where a draw is expected, so the next values
        // match only if the call used exactly that many.
        if (c.draws)
            (void)reference.Sample();
        EXPECT_EQ(probe.Next(), reference.Next()) << c.what;
    }
}

TEST(SubtractiveRandom, ArgumentErrors) {
    SubtractiveRandom r(3);
    EXPECT_THROW(r.Next(-1), std::invalid_argument);
    EXPECT_THROW(r.Next(INT_MIN), std::invalid_argument);
    EXPECT_THROW(r.Next(5, 4), std::invalid_argument);
    EXPECT_THROW(r.Next(INT_MAX, INT_MIN), std::invalid_argument);
    // A rejected call leaves the stream where it was.
    SubtractiveRandom fresh(3);
    // Four calls on r were rejected by now, and it still matches a generator that was never
    // called.
    EXPECT_EQ(r.Next(), fresh.Next());
}

TEST(GRandom, OnePerEngine) {
    Platform::Engine a, b;
    Utils::SubtractiveRandom* first = nullptr;
    {
        Platform::EngineScope scope(a);
        first = &Utils::GRandom::Instance();
        EXPECT_EQ(first, &Utils::GRandom::Instance());
    }
    {
        Platform::EngineScope scope(b);
        // Both engines are alive throughout, so a different address cannot be a reused one, and an
        // equal one would mean a shared generator.
        EXPECT_NE(first, &Utils::GRandom::Instance());
    }
}

}  // namespace
