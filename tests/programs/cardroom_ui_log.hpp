#pragma once

// Reading what a cardroom run leaves behind: the state lines the game frame logs
// ("[debug] Played 4\t6.718") and the scene dump's indented tree.

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CardroomTest {

struct StateLine {
    std::string state;
    int step = 0;
    bool operator==(const StateLine&) const = default;
};

// The numbered state lines of a run's output, in order.
std::vector<StateLine> StateLines(const std::string& output);

// How many of those lines name one of `moves`.
int CountStates(const std::string& output, const std::set<std::string>& moves);

// The names of the direct children of the first object named `parent` in a dump.
std::vector<std::string> ChildrenIn(const std::string& tree, const std::string& parent);

// The quoted text shown by the first object named `name`; empty when none.
std::string TextOf(const std::string& tree, const std::string& name);

}  // namespace CardroomTest
