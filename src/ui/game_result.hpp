#pragma once

#include <array>
#include <optional>
#include <vector>

#include "localization/translate.hpp"

namespace UI {

// How one game of a room ended, as its end state scored it.
struct GameResult {
    std::vector<int> winners;  // seats; none for a draw
    std::vector<int> points;   // this game's points by seat
    // The team games: what each team counted (first team first) and what the count is of.
    std::optional<std::array<int, 2>> teamCounts;
    Localization::Translate::Translation teamCountsKey =
        Localization::Translate::Translation::TeamPoints;

    // One winner who took `points`; the others none.
    static GameResult Single(int seat, int points) {
        GameResult result;
        result.winners = {seat};
        result.points.assign(static_cast<std::size_t>(seat) + 1, 0);
        result.points.back() = points;
        return result;
    }
};

}  // namespace UI
