#include "games/remi/states/start.hpp"

#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Remi::States {

Platform::Routine Start::Handle() {
    Ctx.TrySetProperties({{Game::PropState, static_cast<int>(State::Shuffle)},
                          {Game::PropSeed, Utils::GRandom::Instance().Next()}});
    co_return;
}

}  // namespace Games::Remi::States
