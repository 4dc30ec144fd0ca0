/*
 * Ends a turn without a card: clears the draw flag locally, moves CurrentPlayer on and writes the
 * new seat with the state Play.
 */
#include "games/maumau/states/passed.hpp"

#include "core/player.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau::States {

Platform::Routine Passed::Handle() {
    Game& game = Ctx;
    game.HasTakenCard = false;
    if (game.CurrentPlayer == nullptr)
        co_return;
    // The colour is reset before CurrentPlayer changes; afterwards the old player is no longer at
    // hand.
    game.CurrentPlayer->ResetColor();
    game.CurrentPlayer = game.NextPlayer();
    game.TrySetProperties({{Game::PropCurrent, game.CurrentPlayer->Seat},
                           {Game::PropState, static_cast<int>(State::Play)}});
    co_return;
}

}  // namespace Games::Maumau::States
