#include "games/sevens/states/game_end.hpp"

#include <vector>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/object.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine GameEnd::Handle() {
    Game& game = Ctx;
    const auto before = game.Table.Entering(static_cast<int>(State::GameEnd));
    if (!before)
        co_return;
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // The winners' lowest seat leads the next game.
    const int winningTeam = ::Rules::TeamPiles::TeamOf(after->first);
    std::vector<Platform::Ref<Core::Player>> winners;
    for (Core::Player* player : Core::RoomTable::Players())
        if (static_cast<int>(player->Team) == winningTeam)
            winners.emplace_back(player);
    game.CurrentPlayer = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);
    for (auto& winner : winners)
        winner->ColorAsWinner();

    co_await Platform::Wait::Seconds(2);
    co_await game.Table.View().Play(std::move(moves));
    for (auto& winner : winners)
        if (winner)
            winner->ResetColor();
    Core::RoomTable::GameEnded().Emit();
    ++game.GamesEnded;
}

}  // namespace Games::Sevens::States
