/*
 * Puts the payload's seed into the position on entry and lets the table run it; a missing position
 * is passed on unchanged.
 */
#include "games/tablanet/states/shuffle.hpp"

#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

Platform::Routine Shuffle::Handle() {
    auto before = Ctx.Table.Entering(static_cast<int>(State::Shuffle));
    if (before)
        before->seed = _seed;
    co_await Ctx.Table.Run(before);
}

}  // namespace Games::Tablanet::States
