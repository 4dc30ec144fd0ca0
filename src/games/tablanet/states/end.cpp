/*
 * Plays the end of a game: the rules advance the position, the points gained become the result,
 * and the cards move in two parts around it. The new position is shown first, then the board is
 * swept, the scores and winners are displayed, and the piles are gathered. The end of the game is
 * announced after all of that. If there is no position to enter or to advance to, the state stops
 * early and announces nothing.
 */
#include "games/tablanet/states/end.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/ui/text.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"
#include "rules/tablanet/scoring.hpp"
#include "rules/team_piles.hpp"
#include "ui/game_result.hpp"

namespace Games::Tablanet::States {

namespace {

void SetPileLabels(Game& game, const std::array<std::string, 2>& texts) {
    // A team without a pile, or a pile without a text, is skipped.
    for (const auto& [team, pile] : game.TeamsPile)
        if (pile != nullptr && pile->Text != nullptr)
            pile->Text->SetText(texts[static_cast<std::size_t>(team)]);
}

}  // namespace

Platform::Routine End::Handle() {
    Game& game = Ctx;
    const auto before = game.Table.Entering(static_cast<int>(State::End));
    if (!before)
        co_return;
    ::Rules::CardMoves moves;
    // Both positions are kept because points are running totals: a seat that goes from 14 to 25
    // has gained 11 in this game.
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // Seats 0 and 1 are one of each team: what they gain is their side's score.
    const ::Rules::Tablanet::Scoring::TeamScores scores{after->points[0] - before->points[0],
                                                        after->points[1] - before->points[1]};
    // Set before the animations, unlike in Given and Taken, so during the pauses below this is
    // already the player on turn in the new position.
    game.CurrentPlayer = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);
    // The board goes to the last capturer's side at once; the piles are gathered at the end.
    ::Rules::CardMoves sweep;
    ::Rules::CardMoves gather;
    // Sorted by where a move starts, not where it ends: from the board it joins the sweep, from
    // anywhere else it waits for the gathering.
    for (const ::Rules::CardMove& move : moves.All())
        (move.from == ::Rules::PileRef::Board() ? sweep : gather)
            .Add(move.card, move.from, move.to, move.style);

    co_await game.Table.View().Play(std::move(sweep));

    // Written after the sweep, when the last capturer's pile has received the board.
    SetPileLabels(game, {std::to_string(scores[0]), std::to_string(scores[1])});
    {
        UI::GameResult result;
        // No value means that neither side won: the winners list stays empty and the colouring
        // further down is skipped.
        const std::optional<int> winning = ::Rules::Tablanet::Scoring::GetWinningTeam(scores);
        for (int seat = 0; seat < after->players; ++seat) {
            // Every seat gets its own gain, while teamCounts below holds one number for each side.
            result.points.push_back(after->points[static_cast<std::size_t>(seat)] -
                                    before->points[static_cast<std::size_t>(seat)]);
            if (winning && ::Rules::TeamPiles::TeamOf(seat) == *winning)
                result.winners.push_back(seat);
        }
        result.teamCounts = std::array<int, 2>{scores[0], scores[1]};
        result.teamCountsKey = Localization::Translate::Translation::TeamPoints;
        game.ShowResult(result);
    }
    co_await Platform::Wait::Seconds(2);
    SetPileLabels(game, {"", ""});

    if (const std::optional<int> winner = ::Rules::Tablanet::Scoring::GetWinningTeam(scores)) {
        // Held as Refs because a player may be gone after the two seconds; the test before
        // ResetColor skips such an entry.
        std::vector<Platform::Ref<Core::Player>> winners;
        for (Core::Player* player : Core::RoomTable::Players())
            if (static_cast<int>(player->Team) == *winner) {
                player->ColorAsWinner();
                winners.emplace_back(player);
            }
        co_await Platform::Wait::Seconds(2);
        for (auto& player : winners)
            if (player)
                player->ResetColor();
    }

    co_await game.Table.View().Play(std::move(gather));
    // Counted before the signal, so a listener already reads the new number.
    ++game.GamesEnded;
    Core::RoomTable::GameEnded().Emit();
}

}  // namespace Games::Tablanet::States
