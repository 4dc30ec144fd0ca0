/*
 * Carries out the take named in the room: the card goes into the entered position, and the rules
 * table advances, shows and writes it.
 */
#include "games/remi/states/took.hpp"

#include <exception>

#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

Platform::Routine Took::Handle() {
    Game& game = Ctx;
    if (game.CurrentPlayer != nullptr)
        game.CurrentPlayer->ResetColor();
    auto before = game.Table.Entering(static_cast<int>(State::Took));
    if (!before)
        co_return;
    // A name that does not parse is logged and ends the state before anything is shown or written.
    try {
        before->tookCard.reset();
        if (!_cardRef.empty())
            before->tookCard = ::Rules::ParseCard(_cardRef);
    } catch (const std::exception& error) {
        Platform::Log::Error("Took: " + std::string(error.what()));
        co_return;
    }
    // The same player plays on: melds, lay-offs and the discard.
    co_await game.Table.Run(before);
}

}  // namespace Games::Remi::States
