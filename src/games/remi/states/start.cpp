#include "games/remi/states/start.hpp"

#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Remi::States {

Platform::Routine Start::Handle() {
    // Every client proposes a seed of its own; the first write applied is the room's.
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::Start)),
                           Utils::GRandom::Instance().Next());
}

}  // namespace Games::Remi::States
