#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/property_set.hpp"
#include "sim/sim_game_table.hpp"

namespace Sim {

class SimClient;

// Compares what clients show with the room as the server applied it.
class DesyncChecker {
  public:
    // The pile keys of a table: "Deck", "Board", "Hand0".. for the seats.
    static std::vector<std::string> PileKeys(int players);
    // Every pile of the game that holds cards of its deck: the table's, then its team piles.
    static std::vector<std::string> CardPileKeys(const SimGameTable::Entry& game, int players);

    // Cards of a full deck that are in none of the piles or in more than one (0 when every
    // card lies in exactly one pile); `what` names the first few.
    static int LostCards(const Net::PropertySet& props, const std::vector<std::string>& piles,
                         int deckSize, std::string& what);

    // A settled client's piles, player on turn and game fields against its copy of the room,
    // and that copy against the server's properties of the same step. Nothing when they agree
    // or when the step is no longer kept.
    static std::optional<std::string> Compare(SimClient& client, const SimGameTable::Entry& game,
                                              const Net::PropertySet& truthAtStep, int players);
};

}  // namespace Sim
