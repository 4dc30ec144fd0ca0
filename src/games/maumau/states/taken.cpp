/*
 * Carries out a single draw: Rules::Draw changes the piles, the movements are queued in the order
 * the cards changed place, and the result is written before they play. CurrentPlayer stays, so
 * Play runs again for the same player.
 */
#include "games/maumau/states/taken.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau::States {

Platform::Routine Taken::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Deck == nullptr ||
        game.Board == nullptr)
        co_return;
    // With one card in the deck and three on the board, that card is taken and the two lower board
    // cards then refill the deck, so they appear in RefilledAfter.
    const auto drawn = Rules::Draw(game.Deck->Cards, game.Board->Cards, player->Hand->Cards);
    // Only a warning: the flag below is set all the same, so the next Play finds CanTake false and
    // can pass instead of drawing again.
    if (drawn.taken.empty())
        Platform::Log::Warning("Taken: nothing to draw for seat " + std::to_string(player->Seat));
    std::vector<Platform::Routine> moves;
    // A refill before the taking moves first: a card taken may be one of it.
    if (!drawn.RefilledBefore().empty())
        moves.push_back(game.MoveOverlapped(drawn.RefilledBefore(), *game.Deck));
    for (Cards::Card* card : drawn.taken)
        moves.push_back(card->MoveTo(*player->Hand));
    if (!drawn.RefilledAfter().empty())
        moves.push_back(game.MoveOverlapped(drawn.RefilledAfter(), *game.Deck));

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    if (!drawn.refilled.empty())
        Extensions::PropertySetExtensions::Add(props, *game.Board);
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    game.HasTakenCard = true;
    props[Game::PropTaken] = true;
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Maumau::States
