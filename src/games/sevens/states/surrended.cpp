#include "games/sevens/states/surrended.hpp"

#include "core/player.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine Surrended::Handle() {
    Game& game = Ctx;
    if (game.CurrentPlayer != nullptr)
        game.CurrentPlayer->ResetColor();
    game.TrySetProperties({{Game::PropState, static_cast<int>(State::RoundEnd)}});
    co_return;
}

}  // namespace Games::Sevens::States
