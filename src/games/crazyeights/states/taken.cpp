/*
 * Draws the deck's front card into the hand of the player on turn and writes the changed piles
 * with the Play state. CurrentPlayer is left alone, so the same player goes on. The animations are
 * collected on the way and run one after another after the write.
 */
#include "games/crazyeights/states/taken.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Taken::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Deck == nullptr ||
        game.Board == nullptr)
        co_return;
    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    const auto recycled = Rules::RecycleBoard(game.Deck->Cards, game.Board->Cards);
    if (!recycled.empty()) {
        // Queued ahead of the draw, so the recycled cards are back on the deck before one leaves
        // it.
        moves.push_back(game.MoveOverlapped(recycled, *game.Deck));
        // The deck is added further down, once the drawn card is out of it.
        Extensions::PropertySetExtensions::Add(props, *game.Board);
    }
    if (game.Deck->Cards.empty()) {
        // Play passes instead of drawing from nothing; only a foreign write gets here.
        Platform::Log::Error("Taken: nothing to draw for seat " + std::to_string(player->Seat));
    } else {
        Cards::Card* card = game.Deck->Cards.front();
        game.Deck->Cards.erase(game.Deck->Cards.begin());
        moves.push_back(card->MoveTo(*player->Hand));
        player->Hand->Cards.push_back(card);
        Extensions::PropertySetExtensions::Add(props, *player->Hand);
        Extensions::PropertySetExtensions::Add(props, *game.Deck);
    }
    // Written even when nothing was drawn, so that the game goes on.
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::CrazyEights::States
