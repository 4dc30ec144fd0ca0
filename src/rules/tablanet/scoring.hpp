#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rules/tablanet/capture_rules.hpp"

namespace Rules::Tablanet {

// What one team (by Team value: 0 First, 1 Second) brings to the end of a game.
struct TeamTake {
    std::vector<RuleCard> pile;  // its captured cards
    int tablas = 0;              // its "tables..." count read when the game ends
};

// The scores of the end of a game.
class Scoring {
  public:
    using TeamScores = std::array<int, 2>;

    // Per team: the card points of its pile, 3 more for strictly more cards than the other
    // team, and 1 per tabla.
    static TeamScores GetTeamsScore(const std::array<TeamTake, 2>& teams);

    // The end of the game: the cards left on the board go to the team that captured last
    // (the leader's team when nobody captured; not a tabla), then the teams are scored.
    static TeamScores ScoreGame(std::array<TeamTake, 2> teams, std::span<const RuleCard> board,
                                int lastCapturerTeam);

    // Points each seat gets added: its team's score, so partners get the same.
    static std::vector<int> GetSeatPoints(const TeamScores& scores, int players);

    // The team to highlight: the higher score; none when the scores are equal.
    static std::optional<int> GetWinningTeam(const TeamScores& scores);
};

}  // namespace Rules::Tablanet
