#pragma once

#include <optional>
#include <span>
#include <vector>

#include "rules/sevens/trick_rules.hpp"

namespace Rules::Sevens {

// The kind of a win; it does not change the points.
enum class WonType {
    MostOfValuables = 0,
    AllValuables = 1,
    AllCards = 2,
};

struct TeamWon {
    std::optional<int> team;  // by Team value; none when the valuables split evenly
    WonType type = WonType::MostOfValuables;
    friend bool operator==(const TeamWon&, const TeamWon&) = default;
};

// Who wins a game, from the team piles in Team order.
class GameEndRules {
  public:
    // Points every member of the winning team gets, whatever the kind of win.
    static constexpr int kPointsPerWin = 1;

    // The first team, in order, that took every card; else every valuable; else more than
    // half of them. None otherwise (an even split).
    static TeamWon GetTeamWonAndType(std::span<const std::vector<RuleCard>> teamsPile);

    // As above, with an even split going to the team of the last trick's taker.
    static TeamWon GetWinner(std::span<const std::vector<RuleCard>> teamsPile, int lastPlayerSeat);

    // Points each seat gets added: kPointsPerWin for the winning team's members, else 0.
    static std::vector<int> GetSeatPoints(int winningTeam, int players);

    // The winner in the lowest seat, who leads the next game.
    static int GetNextLeader(int winningTeam, int players);
};

}  // namespace Rules::Sevens
