#include "games/tablanet/states/start.hpp"

#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Tablanet::States {

Platform::Routine Start::Handle() {
    Ctx.TrySetProperties({{Game::PropState, static_cast<int>(State::Shuffle)},
                          {Game::PropSeed, Utils::GRandom::Instance().Next()}});
    co_return;
}

}  // namespace Games::Tablanet::States
