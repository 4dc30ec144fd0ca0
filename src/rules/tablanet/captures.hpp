#pragma once

#include <cstdint>
#include <vector>

#include "rules/pile.hpp"

namespace Rules::Tablanet {

// Every set of board cards (a bit per board position) that the hand card captures. Built from
// the groups of board cards that add up to the card's value (an ace counts 1 or 11, on the
// board one ace may count 11) and their disjoint unions, each checked with the capture test,
// so that a large board costs the captures there are rather than every subset. In ascending
// order of the bit sets.
std::vector<std::uint64_t> Captures(Card handCard, const Pile& board);

// The board cards of a bit set, in board order.
Pile Selected(const Pile& board, std::uint64_t mask);

}  // namespace Rules::Tablanet
