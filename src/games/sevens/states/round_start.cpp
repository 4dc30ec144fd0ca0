/*
 * Hands the position entered for RoundStart to the table's Run, and finishes when that does.
 */
#include "games/sevens/states/round_start.hpp"

#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine RoundStart::Handle() {
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::RoundStart)));
}

}  // namespace Games::Sevens::States
