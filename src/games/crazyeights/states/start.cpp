/*
 * Writes the Shuffle state and a random seed in one guarded write, so that of several clients
 * proposing a seed only one succeeds.
 */
#include "games/crazyeights/states/start.hpp"

#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Start::Handle() {
    Ctx.TrySetProperties({{Game::PropState, static_cast<int>(State::Shuffle)},
                          {Game::PropSeed, Utils::GRandom::Instance().Next()}});
    co_return;
}

}  // namespace Games::CrazyEights::States
