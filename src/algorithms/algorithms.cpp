/*
 * Integer routines in which the subset functions build on one another: KPartitions counts what
 * KSubsets extracts, and KSubsets calls SubsetSum until no subset is left. SubsetSum fills a table
 * of reachable sums, then walks it backwards to recover one subset. No state is kept between
 * calls, and an argument error thrown by SubsetSum passes through both callers.
 */
#include "algorithms/algorithms.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace Algorithms {

int Algorithms::Fibonacci(int n) {
    if (n <= 0)
        return 0;
    constexpr int kMax = std::numeric_limits<int>::max();
    int previous = 0;
    int current = 1;
    for (int i = 1; i < n; ++i) {
        // Tested before adding, because signed overflow is undefined. For n = 47 the last step
        // would add 1134903170 and 1836311903, which no longer fits.
        if (current > kMax - previous)
            return kMax;
        const int next = previous + current;
        previous = current;
        current = next;
    }
    return current;
}

std::optional<std::vector<bool>> Algorithms::SubsetSum(std::vector<int>& numbers, int sum) {
    if (sum < 1)
        throw std::invalid_argument("SubsetSum: the sum " + std::to_string(sum) + " is below 1");
    for (int value : numbers) {
        if (value < 1)
            throw std::invalid_argument("SubsetSum: the value " + std::to_string(value) +
                                        " is below 1");
    }
    // The returned flags follow this sorted order, so a caller must match them against the vector
    // after the call.
    std::sort(numbers.begin(), numbers.end());
    const size_t n = numbers.size();
    const auto target = static_cast<size_t>(sum);

    // reachable[t * (n + 1) + j]: some subset of the first j numbers adds up to t.
    std::vector<bool> reachable((target + 1) * (n + 1), false);
    const auto at = [n](size_t t, size_t j) { return t * (n + 1) + j; };
    for (size_t j = 0; j <= n; ++j)
        reachable[at(0, j)] = true;
    for (size_t t = 1; t <= target; ++t) {
        for (size_t j = 0; j < n; ++j) {
            const auto value = static_cast<size_t>(numbers[j]);
            // Both reads use column j, so numbers[j] is counted at most once per subset.
            reachable[at(t, j + 1)] =
                reachable[at(t, j)] || (t >= value && reachable[at(t - value, j)]);
        }
    }
    if (!reachable[at(target, n)])
        return std::nullopt;

    // An item is needed when the rest can be made with it but not from the items before it.
    std::vector<bool> chosen(n, false);
    size_t rest = target;
    size_t j = n;
    while (rest > 0) {
        // Looks for the shortest prefix that still makes `rest`. With 1, 2, 3, 4, 4 and sum 4, c
        // stops at 3 (value 3), then at 1 (value 1).
        size_t c = j;
        while (c > 0 && reachable[at(rest, c - 1)])
            --c;
        if (c == 0)
            break;  // not reached: rest > 0 is never reachable from no items
        chosen[c - 1] = true;
        rest -= static_cast<size_t>(numbers[c - 1]);
        j = c - 1;
    }
    return chosen;
}

std::vector<std::vector<int>> Algorithms::KSubsets(std::vector<int> items, int sum) {
    std::vector<std::vector<int>> groups;
    // Terminates because a sum of at least 1 needs a non-empty group, so `items` shrinks on each
    // pass.
    while (auto chosen = SubsetSum(items, sum)) {
        std::vector<int> group;
        std::vector<int> rest;
        for (size_t i = 0; i < items.size(); ++i)
            ((*chosen)[i] ? group : rest).push_back(items[i]);
        groups.push_back(std::move(group));
        items = std::move(rest);
    }
    return groups;
}

// The groups are disjoint, so comparing counts is enough: 1, 2, 3, 4, 4 with sum 7 splits into {1,
// 2, 4} and {3, 4}, using 5 of 5.
bool Algorithms::KPartitions(const std::vector<int>& items, int sum) {
    size_t used = 0;
    for (const auto& group : KSubsets(items, sum))
        used += group.size();
    return used == items.size();
}

}  // namespace Algorithms
