#pragma once

#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Extensions {

namespace Detail {

// Object names of scene objects, components and anything else that has a Name(), reached
// directly, through a pointer or through a Ref.
template <class T>
std::string NameOf(const T& item) {
    if constexpr (requires { item.Name(); }) {
        return std::string(item.Name());
    } else if constexpr (requires { item->Name(); }) {
        return std::string(item->Name());
    } else {
        static_assert(
            requires { item.Owner().Name(); } || requires { item->Owner().Name(); },
            "Names needs elements with a Name() or an Owner() with a Name()");
        if constexpr (requires { item.Owner().Name(); }) {
            return std::string(item.Owner().Name());
        } else {
            return std::string(item->Owner().Name());
        }
    }
}

}  // namespace Detail

class EnumerableExtensions {
  public:
    // The element with the largest value; on ties the first wins; empty gives a default element.
    template <class Range, class F>
    static auto ArgMax(const Range& collection, F function) {
        return Best(collection, function, std::greater<>());
    }

    // The element with the smallest value; on ties the first wins; empty gives a default element.
    template <class Range, class F>
    static auto ArgMin(const Range& collection, F function) {
        return Best(collection, function, std::less<>());
    }

    template <class Range>
    static std::vector<std::string> Names(const Range& collection) {
        std::vector<std::string> names;
        for (const auto& item : collection)
            names.push_back(Detail::NameOf(item));
        return names;
    }

    // Both output lists are replaced; each keeps the collection's order.
    template <class Range, class P, class T>
    static void Split(const Range& collection, P predicate, std::vector<T>& trueItems,
                      std::vector<T>& falseItems) {
        trueItems.clear();
        falseItems.clear();
        for (const auto& item : collection) {
            if (predicate(item)) {
                trueItems.push_back(item);
            } else {
                falseItems.push_back(item);
            }
        }
    }

  private:
    template <class Range, class F, class Better>
    static auto Best(const Range& collection, F& function, Better better) {
        using Element = std::remove_cvref_t<decltype(*std::begin(collection))>;
        Element best{};
        bool found = false;
        std::remove_cvref_t<decltype(function(best))> bestValue{};
        for (const auto& item : collection) {
            auto value = function(item);
            if (!found || better(value, bestValue)) {
                best = item;
                bestValue = value;
                found = true;
            }
        }
        return best;
    }
};

}  // namespace Extensions
