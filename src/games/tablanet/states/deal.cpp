/*
 * Takes the position on entering Deal and leaves the whole step to the table.
 */
#include "games/tablanet/states/deal.hpp"

#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

Platform::Routine Deal::Handle() {
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::Deal)));
}

}  // namespace Games::Tablanet::States
