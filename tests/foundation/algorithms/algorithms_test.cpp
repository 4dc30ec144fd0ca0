/*
 * Tests Fibonacci numbers and a family of subset-sum functions. SubsetSum sorts the caller's
 * numbers and returns one mark per sorted number, or nothing if no subset fits. Of the fitting
 * subsets it picks one that ends earliest in sorted order. KSubsets forms such groups one after
 * another from what is left, and KPartitions tells whether they use up every value. The expected
 * values rest on this greedy choice, so a different but equally valid subset would fail.
 */
#include "algorithms/algorithms.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Algorithms::Algorithms;

// Negative n gives 0. The 46th number is the last that fits a 32-bit int; from the 47th on the
// result stays at INT_MAX instead of overflowing.
TEST(Fibonacci, SequenceAndSaturation) {
    const struct {
        int n;
        int expected;
    } cases[] = {{-3, 0}, {0, 0},   {1, 1},           {2, 1},        {3, 2},         {7, 13},
                 {8, 21}, {10, 55}, {46, 1836311903}, {47, INT_MAX}, {1000, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(Algorithms::Fibonacci(c.n), c.expected) << "n = " << c.n;
}

// Turns marks back into values. Both vectors must have the same order and length, so pass the
// numbers as SubsetSum left them, already sorted.
std::vector<int> ChosenValues(const std::vector<int>& sorted, const std::vector<bool>& marks) {
    std::vector<int> chosen;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (marks[i])
            chosen.push_back(sorted[i]);
    }
    return chosen;
}

TEST(SubsetSum, ChoosesTheShortestPrefixAndSortsInPlace) {
    std::vector<int> numbers{4, 3, 2, 1};
    const auto marks = Algorithms::SubsetSum(numbers, 4);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(marks.has_value());
    // 1 + 3 ends at the third number, while 4 alone would need the fourth.
    EXPECT_EQ(*marks, (std::vector<bool>{true, false, true, false}));
}

TEST(SubsetSum, CasesByValue) {
    const struct {
        std::vector<int> numbers;
        int sum;
        std::optional<std::vector<int>> chosen;
    } cases[] = {
        {{5}, 5, std::vector<int>{5}},
        {{5}, 4, std::nullopt},
        {{}, 3, std::nullopt},
        {{2, 4, 6}, 5, std::nullopt},
        {{1, 2, 3, 3, 4, 5}, 6, std::vector<int>{1, 2, 3}},
        {{3, 4, 2, 5, 7}, 7, std::vector<int>{3, 4}},
        {{14, 1, 13}, 14, std::vector<int>{1, 13}},
        {{7, 7, 7}, 14, std::vector<int>{7, 7}},
    };
    for (const auto& c : cases) {
        // The call sorts its argument and the table is const, so it gets a copy. The marks belong
        // to the sorted copy, not to the table's order.
        auto numbers = c.numbers;
        const auto marks = Algorithms::SubsetSum(numbers, c.sum);
        // Stops the test on a mismatch, so the expected value below is there whenever marks is.
        ASSERT_EQ(marks.has_value(), c.chosen.has_value()) << "sum " << c.sum;
        if (marks) {
            EXPECT_EQ(ChosenValues(numbers, *marks), *c.chosen) << "sum " << c.sum;
        }
    }
}

// Against every subset of small random inputs: a subset is found exactly when one exists, it
// adds up, and no other subset ends at an earlier position of the sorted numbers.
TEST(SubsetSum, MatchesExhaustiveSearch) {
    // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        // At most seven numbers, which keeps the search to 127 subsets. Values and sum start at 1,
        // because smaller ones are argument errors.
        const auto n = static_cast<size_t>(rng() % 8);
        std::vector<int> numbers;
        for (size_t i = 0; i < n; ++i)
            numbers.push_back(1 + static_cast<int>(rng() % 14));
        const int sum = 1 + static_cast<int>(rng() % 14);

        auto sorted = numbers;
        const auto marks = Algorithms::SubsetSum(sorted, sum);

        std::optional<size_t> bestEnd;  // smallest "last index + 1" of any fitting subset
        // Each bit stands for one sorted number. Mask 0, the empty subset, is skipped: it cannot
        // reach a sum of at least 1.
        for (unsigned mask = 1; mask < (1u << n); ++mask) {
            int total = 0;
            size_t end = 0;
            for (size_t i = 0; i < n; ++i) {
                if (mask & (1u << i)) {
                    total += sorted[i];
                    end = i + 1;
                }
            }
            if (total == sum && (!bestEnd || end < *bestEnd))
                bestEnd = end;
        }
        ASSERT_EQ(marks.has_value(), bestEnd.has_value()) << "round " << round;
        if (!marks)
            continue;
        int total = 0;
        size_t end = 0;
        for (size_t i = 0; i < n; ++i) {
            if ((*marks)[i]) {
                total += sorted[i];
                end = i + 1;
            }
        }
        EXPECT_EQ(total, sum) << "round " << round;
        // The ends are compared, not the subsets, since several may share one: in 1, 2, 3, 6 both
        // 3 + 6 and 1 + 2 + 6 make 9 and end at the last number.
        EXPECT_EQ(end, *bestEnd) << "round " << round;
    }
}

TEST(SubsetSum, SumOrValueBelowOneIsAnArgumentError) {
    std::vector<int> numbers{1, 2};
    EXPECT_THROW(Algorithms::SubsetSum(numbers, 0), std::invalid_argument);
    // The 3 alone would make the sum, but a value below one is refused first.
    std::vector<int> withZero{3, 0};
    EXPECT_THROW(Algorithms::SubsetSum(withZero, 3), std::invalid_argument);
    EXPECT_THROW(Algorithms::KSubsets({2, -1}, 2), std::invalid_argument);
}

TEST(KSubsets, GreedyGroupsInSortedOrder) {
    using Groups = std::vector<std::vector<int>>;
    // Sorted: 2, 3, 4, 5, 7. The group 3 + 4 ends first; 2, 5, 7 remain and give 2 + 5, then 7.
    EXPECT_EQ(Algorithms::KSubsets({3, 4, 2, 5, 7}, 7), (Groups{{3, 4}, {2, 5}, {7}}));
    // The greedy first group leaves 3, 4, 5, which hold no 6.
    EXPECT_EQ(Algorithms::KSubsets({1, 2, 3, 3, 4, 5}, 6), (Groups{{1, 2, 3}}));
    EXPECT_EQ(Algorithms::KSubsets({5, 2, 3, 5}, 5), (Groups{{2, 3}, {5}, {5}}));
    // No group at all gives an empty list, not an error.
    EXPECT_EQ(Algorithms::KSubsets({9, 8}, 3), Groups{});
}

// One value left over is enough for false, as the 4 in 5, 5, 4. With no items nothing is left
// over, so the answer is true.
TEST(KPartitions, TrueOnlyWhenTheGreedyGroupsUseEveryValue) {
    const struct {
        std::vector<int> items;
        int sum;
        bool expected;
    } cases[] = {
        {{3, 4, 2, 5, 7}, 7, true},
        {{1, 2, 3, 3, 4, 5}, 6, false},  // 3 + 3 and 1 + 5 and 2 + 4 would fit, greedily not
        {{12}, 12, true},
        {{1, 10}, 11, true},
        {{1, 10}, 1, false},
        {{5, 5, 5}, 5, true},
        {{5, 5, 4}, 5, false},
        {{}, 6, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Algorithms::KPartitions(c.items, c.sum), c.expected) << "sum " << c.sum;
}

}  // namespace
