/*
 * Closes a game on this client. It computes the position that follows the last trick, colours the
 * winners and shows the result, then waits before the cards travel back and the end is announced.
 * Both positions are needed: the one before still holds the taken cards, the one after holds the
 * new points and the next leader.
 */
#include "games/sevens/states/game_end.hpp"

#include <array>
#include <vector>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/object.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "rules/sevens/trick_rules.hpp"
#include "ui/game_result.hpp"

namespace Games::Sevens::States {

namespace {

// The points of the game and, for each team, the aces and tens it took, which decided it.
template <class TPosition>
UI::GameResult ResultOf(const TPosition& before, const TPosition& after,
                        const std::vector<Platform::Ref<Core::Player>>& winners) {
    UI::GameResult result;
    // Points are running totals, so the difference is what this game brought: a seat going from 3
    // to 4 is listed with 1.
    for (int seat = 0; seat < after.players; ++seat)
        result.points.push_back(after.points[static_cast<std::size_t>(seat)] -
                                before.points[static_cast<std::size_t>(seat)]);
    for (const auto& winner : winners)
        if (winner)
            result.winners.push_back(winner->Seat);
    // The count uses the position before, because afterwards the team piles have gone back to the
    // stock. A team that took two aces, a ten and a king counts 3.
    std::array<int, 2> valuables{};
    for (int team = 0; team < 2; ++team)
        for (const ::Rules::Card card : before.teams.Of(team))
            valuables[static_cast<std::size_t>(team)] +=
                ::Rules::Sevens::TrickRules::IsValuableCard(::Rules::FaceOf(card)) ? 1 : 0;
    result.teamCounts = valuables;
    result.teamCountsKey = Localization::Translate::Translation::AcesAndTens;
    return result;
}

}  // namespace

Platform::Routine GameEnd::Handle() {
    Game& game = Ctx;
    // If there is no position to enter from, or none to advance to, the routine stops before it
    // shows anything, and GamesEnded stays as it was.
    const auto before = game.Table.Entering(static_cast<int>(State::GameEnd));
    if (!before)
        co_return;
    ::Rules::CardMoves moves;
    // Advanced also fills moves, which are held back until the result has been up for two seconds.
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // The winners' lowest seat leads the next game.
    const int winningTeam = ::Rules::TeamPiles::TeamOf(after->first);
    // The players are held through Ref because the routine is suspended twice before the colours
    // are reset, and each reference is tested again after that.
    std::vector<Platform::Ref<Core::Player>> winners;
    for (Core::Player* player : Core::RoomTable::Players())
        if (static_cast<int>(player->Team) == winningTeam)
            winners.emplace_back(player);
    game.CurrentPlayer = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);
    for (auto& winner : winners)
        winner->ColorAsWinner();
    game.ShowResult(ResultOf(*before, *after, winners));

    co_await Platform::Wait::Seconds(2);
    // The list is given away here, so nothing further down may read moves.
    co_await game.Table.View().Play(std::move(moves));
    for (auto& winner : winners)
        if (winner)
            winner->ResetColor();
    Core::RoomTable::GameEnded().Emit();
    ++game.GamesEnded;
}

}  // namespace Games::Sevens::States
