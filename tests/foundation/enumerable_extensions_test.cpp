/*
 * Checks helpers that pick the element with the largest or smallest key, collect names, split a
 * sequence by a predicate and call a std::function that may be empty. The elements are held by
 * value, by raw pointer and by unique_ptr, so the helpers have to work with each of these forms.
 * The tests share no state and can run in any order.
 */
#include "extensions/enumerable_extensions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extensions/action_extensions.hpp"

namespace {

using Extensions::EnumerableExtensions;

struct Item {
    std::string name;
    int value = 0;
    std::string Name() const { return name; }
};

TEST(ArgMaxArgMin, FirstWinsOnTies) {
    const std::vector<Item> items{{"a", 3}, {"b", 7}, {"c", 7}};
    EXPECT_EQ(EnumerableExtensions::ArgMax(items, [](const Item& i) { return i.value; }).name, "b");
    const std::vector<Item> low{{"a", 2}, {"b", 1}, {"c", 1}};
    EXPECT_EQ(EnumerableExtensions::ArgMin(low, [](const Item& i) { return i.value; }).name, "b");
}

TEST(ArgMaxArgMin, EmptyGivesDefault) {
    const std::vector<const Item*> none;
    // The selector dereferences its argument, so it must not be called when there is no element.
    EXPECT_EQ(EnumerableExtensions::ArgMax(none, [](const Item* i) { return i->value; }), nullptr);
    const std::vector<std::pair<int, int>> pairs;
    EXPECT_EQ(EnumerableExtensions::ArgMin(pairs, [](auto p) { return p.first; }),
              (std::pair<int, int>{0, 0}));
}

TEST(Names, InOrderThroughValuesAndPointers) {
    const std::vector<Item> items{{"2-3", 0}, {"0-0", 0}};
    EXPECT_EQ(EnumerableExtensions::Names(items), (std::vector<std::string>{"2-3", "0-0"}));
    std::vector<std::unique_ptr<Item>> owned;
    owned.push_back(std::make_unique<Item>(Item{"x", 0}));
    EXPECT_EQ(EnumerableExtensions::Names(owned), std::vector<std::string>{"x"});
}

TEST(Split, KeepsOrderAndReplacesOutputs) {
    // The old contents 99 and 98 would still be there if Split appended instead of replacing.
    std::vector<int> evens{99}, odds{98};
    EnumerableExtensions::Split(
        std::vector<int>{5, 2, 3, 8, 4}, [](int v) { return v % 2 == 0; }, evens, odds);
    EXPECT_EQ(evens, (std::vector<int>{2, 8, 4}));
    EXPECT_EQ(odds, (std::vector<int>{5, 3}));
}

TEST(SafeInvoke, RunsOnlyWhenSet) {
    int calls = 0;
    std::function<void()> none;
    // Calling an empty std::function directly throws std::bad_function_call, so the helper has to
    // test it first.
    Extensions::ActionExtensions::SafeInvoke(none);
    std::function<void(int)> add = [&](int n) { calls += n; };
    Extensions::ActionExtensions::SafeInvoke(add, 3);
    EXPECT_EQ(calls, 3);
}

}  // namespace
