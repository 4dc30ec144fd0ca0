#include "games/sevens/states/game_start.hpp"

#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Sevens::States {

Platform::Routine GameStart::Handle() {
    Ctx.TrySetProperties({{Game::PropState, static_cast<int>(State::Shuffle)},
                          {Game::PropSeed, Utils::GRandom::Instance().Next()}});
    co_return;
}

}  // namespace Games::Sevens::States
