/*
 * Pins down shuffling, removal by range or index, and random picks on vectors. The shuffle is
 * compared with a hand-written one on a second generator of the same seed, which fixes both the
 * resulting order and the number of draws. The removal tests look at the returned elements as well
 * as at what stays in the list, also after a rejected call.
 */
#include "extensions/list_extensions.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace {

using Extensions::ListExtensions;
using Utils::SubtractiveRandom;

TEST(Shuffle, DrawsExactlyNMinusOneInDescendingBounds) {
    for (int n : {0, 1, 2, 5, 52}) {
        std::vector<int> list(static_cast<size_t>(n));
        std::iota(list.begin(), list.end(), 0);
        SubtractiveRandom rng(7), reference(7);
        ListExtensions::Shuffle(list, rng);

        std::vector<int> expected(static_cast<size_t>(n));
        std::iota(expected.begin(), expected.end(), 0);
        // For n = 5 the bounds are 5, 4, 3, 2, so there are four draws, each swapping the drawn
        // index with the last place not yet settled. For n = 0 or 1 nothing is drawn.
        for (int m = n; m > 1; --m) {
            std::swap(expected[static_cast<size_t>(reference.Next(m))],
                      expected[static_cast<size_t>(m - 1)]);
        }
        EXPECT_EQ(list, expected) << "n " << n;
        // An extra draw with bound 1 would leave the order right but shift every later value of
        // the stream, which only this comparison notices.
        EXPECT_EQ(rng.Next(), reference.Next()) << "n " << n << ": wrong number of draws";
    }
}

TEST(Shuffle, ShortListsUnchanged) {
    std::vector<std::string> one{"a"};
    SubtractiveRandom rng(1);
    ListExtensions::Shuffle(one, rng);
    EXPECT_EQ(one, std::vector<std::string>{"a"});
}

TEST(RemoveRangeAndReturn, TakesRangeInOrder) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ListExtensions::RemoveRangeAndReturn(list, 0, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list, (std::vector<int>{5, 6}));

    std::vector<int> middle{0, 1, 2, 3};
    EXPECT_EQ(ListExtensions::RemoveRangeAndReturn(middle, 1, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(middle, (std::vector<int>{0, 3}));
    // Two elements are left, so index 2 is the end, where a count of zero is still valid.
    EXPECT_TRUE(ListExtensions::RemoveRangeAndReturn(middle, 2, 0).empty());
}

TEST(RemoveRangeAndReturn, BadRangeLeavesListUnchanged) {
    struct Case {
        int index, count;
    };
    // With seven elements, 0+8, 7+1 and 6+2 run past the end, and 8+0 is refused for its start
    // although it takes nothing.
    for (auto c : {Case{-1, 1}, Case{0, 8}, Case{7, 1}, Case{8, 0}, Case{3, -1}, Case{6, 2}}) {
        std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
        EXPECT_THROW(ListExtensions::RemoveRangeAndReturn(list, c.index, c.count),
                     std::invalid_argument)
            << c.index << "+" << c.count;
        EXPECT_EQ(list.size(), 7u);
    }
}

TEST(RemoveAtAndReturn, RemovesOneOrFailsCleanly) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtensions::RemoveAtAndReturn(list, 1), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    // The list has shrunk to two elements, so 2 is the first index past the end.
    for (int bad : {-1, 2, 100}) {
        EXPECT_THROW(ListExtensions::RemoveAtAndReturn(list, bad), std::invalid_argument);
        EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    }
}

TEST(RandomOne, UsesTheEnginesGeneratorAndRejectsEmpty) {
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    const std::vector<int> list{10, 20, 30};
    for (int i = 0; i < 50; ++i) {
        const int v = ListExtensions::RandomOne(list);
        EXPECT_TRUE(v == 10 || v == 20 || v == 30);
    }
    EXPECT_THROW(ListExtensions::RandomOne(std::vector<int>{}), std::out_of_range);
}

}  // namespace
