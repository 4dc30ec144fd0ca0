#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "utils/g_random.hpp"
#include "utils/subtractive_random.hpp"

namespace Extensions {

class ListExtensions {
  public:
    // Fisher–Yates from the end: exactly n - 1 draws, Next(n), Next(n - 1), ..., Next(2).
    // Every client shuffles the same way, so this order of draws must never change.
    template <class T>
    static void Shuffle(std::vector<T>& list, Utils::SubtractiveRandom& rng) {
        auto n = static_cast<int32_t>(list.size());
        while (n > 1) {
            const int32_t k = rng.Next(n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // Not reproducible: a fresh generator seeded from the clock.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Utils::SubtractiveRandom rng;
        Shuffle(list, rng);
    }

    // A random element drawn with GRandom; an empty list is an index error.
    template <class T>
    static const T& RandomOne(const std::vector<T>& list) {
        if (list.empty())
            throw std::out_of_range("RandomOne: the list is empty");
        const auto count = static_cast<int32_t>(list.size());
        return list[static_cast<size_t>(Utils::GRandom::Instance().Next(count))];
    }

    // An index outside the list is an argument error and leaves the list unchanged.
    template <class T>
    static T RemoveAtAndReturn(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) {
            throw std::invalid_argument("RemoveAtAndReturn: index " + std::to_string(index) +
                                        " outside a list of " + std::to_string(list.size()));
        }
        auto it = list.begin() + index;
        T item = std::move(*it);
        list.erase(it);
        return item;
    }

    // A range outside the list is an argument error and leaves the list unchanged.
    template <class T>
    static std::vector<T> RemoveRangeAndReturn(std::vector<T>& list, int index, int count) {
        if (index < 0 || count < 0 || static_cast<size_t>(index) > list.size() ||
            static_cast<size_t>(count) > list.size() - static_cast<size_t>(index)) {
            throw std::invalid_argument("RemoveRangeAndReturn: range " + std::to_string(index) +
                                        "+" + std::to_string(count) + " outside a list of " +
                                        std::to_string(list.size()));
        }
        auto first = list.begin() + index;
        auto last = first + count;
        std::vector<T> removed(std::make_move_iterator(first), std::make_move_iterator(last));
        list.erase(first, last);
        return removed;
    }
};

}  // namespace Extensions
