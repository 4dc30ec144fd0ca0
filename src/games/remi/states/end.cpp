#include "games/remi/states/end.hpp"

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/object.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "ui/game_result.hpp"

namespace Games::Remi::States {

Platform::Routine End::Handle() {
    Game& game = Ctx;
    Core::Player* winner = game.CurrentPlayer;
    const auto before = game.Table.Entering(static_cast<int>(State::End));
    if (winner == nullptr || !before)
        co_return;
    // Every hand from the winner's round, the board and the melds go back to the deck; the
    // point rides on the guarded write, so it counts once however many clients get here.
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    game.Table.Show(*before, *after);
    winner->ColorAsWinner();
    game.ShowResult(UI::GameResult::Single(winner->Seat, 1));

    Platform::Ref<Core::Player> alive(winner);
    co_await Platform::Wait::Seconds(2);
    co_await game.Table.View().Play(std::move(moves));
    if (alive)
        alive->ResetColor();
    Core::RoomTable::GameEnded().Emit();
    ++game.GamesEnded;
}

}  // namespace Games::Remi::States
