/*
 * Scores a finished game from what each team won. ScoreGame hands out the cards left on the board
 * and passes the piles to GetTeamsScore, whose result GetSeatPoints spreads over the seats and
 * GetWinningTeam compares.
 */
#include "rules/tablanet/scoring.hpp"

#include <stdexcept>
#include <string>

namespace Rules::Tablanet {

Scoring::TeamScores Scoring::GetTeamsScore(const std::array<TeamTake, 2>& teams) {
    TeamScores scores{};
    for (size_t t = 0; t < teams.size(); ++t)
        scores[t] = CaptureRules::CountScore(teams[t].pile) + teams[t].tablas;
    // Piles of 30 and 22 cards give the bonus to team 0; with 26 each nobody gets it.
    const auto first = teams[0].pile.size();
    const auto second = teams[1].pile.size();
    if (first > second)
        scores[0] += CaptureRules::kMostCardsBonus;
    else if (second > first)
        scores[1] += CaptureRules::kMostCardsBonus;
    return scores;
}

Scoring::TeamScores Scoring::ScoreGame(std::array<TeamTake, 2> teams,
                                       std::span<const RuleCard> board, int lastCapturerTeam) {
    if (lastCapturerTeam != 0 && lastCapturerTeam != 1)
        throw std::invalid_argument("ScoreGame: no team " + std::to_string(lastCapturerTeam));
    // teams is a copy, so the board cards do not reach the caller's piles.
    auto& pile = teams[static_cast<size_t>(lastCapturerTeam)].pile;
    pile.insert(pile.end(), board.begin(), board.end());
    return GetTeamsScore(teams);
}

std::vector<int> Scoring::GetSeatPoints(const TeamScores& scores, int players) {
    std::vector<int> points;
    // With four seats, scores of 7 and 4 become 7, 4, 7, 4.
    for (int seat = 0; seat < players; ++seat)
        points.push_back(scores[static_cast<size_t>(seat % 2)]);
    return points;
}

std::optional<int> Scoring::GetWinningTeam(const TeamScores& scores) {
    if (scores[0] == scores[1])
        return std::nullopt;
    return scores[0] > scores[1] ? 0 : 1;
}

}  // namespace Rules::Tablanet
