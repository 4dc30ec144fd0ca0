/*
 * Moves the room from Start to Shuffle. State and seed travel in one write, so a client that sees
 * Shuffle has the seed that belongs to it.
 */
#include "games/maumau/states/start.hpp"

#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Maumau::States {

Platform::Routine Start::Handle() {
    Ctx.TrySetProperties({{Game::PropState, static_cast<int>(State::Shuffle)},
                          {Game::PropSeed, Utils::GRandom::Instance().Next()}});
    co_return;
}

}  // namespace Games::Maumau::States
