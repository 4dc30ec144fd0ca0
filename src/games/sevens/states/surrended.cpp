/*
 * Takes the turn colour off the current player, if there is one, and then has the table run the
 * Surrended position.
 */
#include "games/sevens/states/surrended.hpp"

#include "core/player.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine Surrended::Handle() {
    if (Ctx.CurrentPlayer != nullptr)
        Ctx.CurrentPlayer->ResetColor();
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::Surrended)));
}

}  // namespace Games::Sevens::States
