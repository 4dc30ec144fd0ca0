/*
 * Gives the turn to the next player and writes that seat together with the Play state under the
 * step guard; without a current player it writes nothing.
 */
#include "games/crazyeights/states/passed.hpp"

#include "core/player.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Passed::Handle() {
    Game& game = Ctx;
    if (game.CurrentPlayer == nullptr)
        co_return;
    game.CurrentPlayer->ResetColor();
    game.CurrentPlayer = game.NextPlayer();
    game.TrySetProperties({{Game::PropCurrent, game.CurrentPlayer->Seat},
                           {Game::PropState, static_cast<int>(State::Play)}});
    co_return;
}

}  // namespace Games::CrazyEights::States
