/*
 * Decides a finished game from the cards each team has taken, then derives the points and the next
 * leader from the winning team. The tests run from the rarest win to the plainest, because a team
 * with every card also has every valuable, and the first match fixes the type.
 */
#include "rules/sevens/game_end_rules.hpp"

#include <stdexcept>
#include <string>

namespace Rules::Sevens {

TeamWon GameEndRules::GetTeamWonAndType(std::span<const std::vector<RuleCard>> teamsPile) {
    size_t cardsCount = 0;
    for (const auto& pile : teamsPile)
        cardsCount += pile.size();
    for (size_t t = 0; t < teamsPile.size(); ++t) {
        // Equal to the total only if the other piles are empty.
        if (teamsPile[t].size() == cardsCount)
            return {static_cast<int>(t), WonType::AllCards};
    }

    std::vector<int> counts;
    int valuables = 0;
    for (const auto& pile : teamsPile) {
        int count = 0;
        for (const auto& card : pile)
            count += TrickRules::IsValuableCard(card) ? 1 : 0;
        counts.push_back(count);
        valuables += count;
    }
    for (size_t t = 0; t < counts.size(); ++t) {
        if (counts[t] == valuables)
            return {static_cast<int>(t), WonType::AllValuables};
    }
    for (size_t t = 0; t < counts.size(); ++t) {
        // With 8 valuables the half is 4, so 5 against 3 wins and 4 against 4 falls through to no
        // team. An odd total rounds down: of 7, 4 is enough.
        if (counts[t] > valuables / 2)
            return {static_cast<int>(t), WonType::MostOfValuables};
    }
    return {};
}

TeamWon GameEndRules::GetWinner(std::span<const std::vector<RuleCard>> teamsPile,
                                int lastPlayerSeat) {
    auto won = GetTeamWonAndType(teamsPile);
    if (!won.team)
        won = {TrickRules::TeamOf(lastPlayerSeat), WonType::MostOfValuables};
    return won;
}

std::vector<int> GameEndRules::GetSeatPoints(int winningTeam, int players) {
    std::vector<int> points;
    for (int seat = 0; seat < players; ++seat)
        points.push_back(TrickRules::TeamOf(seat) == winningTeam ? kPointsPerWin : 0);
    return points;
}

int GameEndRules::GetNextLeader(int winningTeam, int players) {
    // The return below uses the team number as a seat, which holds only for teams 0 and 1 and only
    // if that seat is at the table.
    if (winningTeam < 0 || winningTeam >= players || winningTeam > 1)
        throw std::invalid_argument("GetNextLeader: team " + std::to_string(winningTeam) +
                                    " has no seat among " + std::to_string(players));
    return winningTeam;  // team t's lowest seat is seat t
}

}  // namespace Rules::Sevens
