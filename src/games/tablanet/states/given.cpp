/*
 * Shows a laid card on this client. The card's name from the payload is put into the position, the
 * rules advance it, and the new position is shown before the card moves. The turn is handed on at
 * the very end.
 */
#include "games/tablanet/states/given.hpp"

#include <exception>

#include "cards/card.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

Platform::Routine Given::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr)
        co_return;
    player->ResetColor();
    auto before = game.Table.Entering(static_cast<int>(State::Given));
    if (!before)
        co_return;
    // A name that does not parse ends the state with a log line, before the table or CurrentPlayer
    // has changed.
    try {
        before->handCard = ::Rules::ParseCard(_handCardRef);
    } catch (const std::exception& error) {
        Platform::Log::Error("Given: " + std::string(error.what()));
        co_return;
    }
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // Looked up now but assigned last, so CurrentPlayer still names the one who laid the card
    // during the pause and the move.
    Core::Player* next = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);

    // Another player's card shows its face for a moment before it goes to the board.
    Platform::Ref<Cards::Card> card(game.Table.View().CardOf(before->handCard));
    if (!player->Me && card) {
        card->SetIsShown(true);
        co_await Platform::Wait::Seconds(1.5);
    }
    // Tested again, since the card may be gone after the pause; its move is then left out and the
    // turn still passes.
    if (card)
        co_await game.Table.View().Play(std::move(moves));
    game.CurrentPlayer = next;
}

}  // namespace Games::Tablanet::States
