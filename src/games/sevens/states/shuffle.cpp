/*
 * Puts the announced seed into the entered position before the table runs it; without a position
 * there is nothing to seed.
 */
#include "games/sevens/states/shuffle.hpp"

#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine Shuffle::Handle() {
    auto before = Ctx.Table.Entering(static_cast<int>(State::Shuffle));
    if (before)
        before->seed = _seed;
    co_await Ctx.Table.Run(before);
}

}  // namespace Games::Sevens::States
