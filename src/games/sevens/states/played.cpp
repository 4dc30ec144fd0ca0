/*
 * Plays one announced card into a Sevens trick: the card named in the payload completes the
 * entered position, the rules advance that position, and the scene then shows the result and plays
 * the card's move.
 */
#include "games/sevens/states/played.hpp"

#include <exception>

#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine Played::Handle() {
    Game& game = Ctx;
    if (game.CurrentPlayer != nullptr)
        game.CurrentPlayer->ResetColor();
    auto before = game.Table.Entering(static_cast<int>(State::Played));
    if (!before)
        co_return;
    try {
        // Set before Advanced, which gets the card only through this position; a name that does
        // not parse ends the state with the turn and the scene's position unchanged.
        before->card = ::Rules::ParseCard(_handCardRef);
    } catch (const std::exception& error) {
        Platform::Log::Error("Played: " + std::string(error.what()));
        co_return;
    }
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    game.CurrentPlayer = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);
    co_await game.Table.View().Play(std::move(moves));
}

}  // namespace Games::Sevens::States
