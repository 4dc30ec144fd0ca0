#pragma once

#include <optional>
#include <vector>

namespace Algorithms {

// The small combinatorics behind the Tablanet capture rule. The extraction of groups is greedy
// on purpose: it is the rule every client applies, so a set that some cleverer split could
// cover may still be refused.
class Algorithms {
  public:
    // 0 for n <= 0, else F(n) with F(1) = F(2) = 1. Saturates at the largest int instead of
    // overflowing (from n = 47 on).
    static int Fibonacci(int n);

    // Sorts `numbers` ascending in place and marks, per sorted element, a subset that adds up
    // to `sum`: the one that uses the shortest prefix of the sorted numbers (for 1, 2, 3, 4 and
    // 4 it is {1, 3}). None when no subset adds up to `sum`. A sum or a value below 1 is an
    // argument error.
    static std::optional<std::vector<bool>> SubsetSum(std::vector<int>& numbers, int sum);

    // Repeats SubsetSum on the values not yet chosen while it finds a subset; each group holds
    // its values in ascending order. The groups are disjoint and each adds up to `sum`.
    static std::vector<std::vector<int>> KSubsets(std::vector<int> items, int sum);

    // True when the groups of KSubsets use up every value.
    static bool KPartitions(const std::vector<int>& items, int sum);
};

}  // namespace Algorithms
