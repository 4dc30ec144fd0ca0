/*
 * Moves the laid card from the hand to the board in the local lists, then writes both piles and
 * the next state in one guarded write, and lastly waits for the card's move. A missing player,
 * hand or board ends it before anything changes.
 */
#include "games/crazyeights/states/dropped.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Dropped::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    player->ResetColor();
    std::vector<Cards::Card*>& hand = player->Hand->Cards;
    // Matched by the name of the card's object, the same text Play::Drop writes.
    auto found = std::find_if(hand.begin(), hand.end(), [&](const Cards::Card* card) {
        return card->Owner().Name() == _handCardRef;
    });
    if (found == hand.end()) {
        Platform::Log::Error("Dropped: " + _handCardRef + " is not in the hand of seat " +
                             std::to_string(player->Seat));
        co_return;
    }
    Cards::Card* card = *found;
    // The pointer was copied out first, because erasing invalidates the iterator.
    hand.erase(found);
    game.Board->Cards.push_back(card);

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    // The card is already out of the list here, so a hand of one card ends the game, with
    // CurrentPlayer still the one who laid it.
    if (!hand.empty()) {
        game.CurrentPlayer = game.NextPlayer();
        props[Game::PropCurrent] = game.CurrentPlayer->Seat;
        props[Game::PropState] = static_cast<int>(State::Play);
    } else {
        props[Game::PropState] = static_cast<int>(State::End);
    }
    game.TrySetProperties(std::move(props));
    game.HideSuitImage();
    co_await card->MoveTo(*game.Board);
}

}  // namespace Games::CrazyEights::States
