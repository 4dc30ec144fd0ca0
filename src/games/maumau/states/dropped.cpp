/*
 * Applies a laid card to the local piles, turns its rank into an effect, and writes the result to
 * the room. The card is found by the name that Play wrote with its move. The write goes out before
 * the card's animation is awaited, so the new state does not wait for the movement.
 */
#include "games/maumau/states/dropped.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau::States {

Platform::Routine Dropped::Handle() {
    Game& game = Ctx;
    // The acting client cleared its copy with the move; every other client does it here.
    game.HasTakenCard = false;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    player->ResetColor();
    std::vector<Cards::Card*>& hand = player->Hand->Cards;
    auto found = std::find_if(hand.begin(), hand.end(), [&](const Cards::Card* card) {
        return card->Owner().Name() == _handCardRef;
    });
    // A name that is not in the hand ends the routine before any pile or property has changed.
    if (found == hand.end()) {
        Platform::Log::Error("Dropped: " + _handCardRef + " is not in the hand of seat " +
                             std::to_string(player->Seat));
        co_return;
    }
    // The pointer is copied out first because erase invalidates the iterator.
    Cards::Card* card = *found;
    hand.erase(found);
    game.Board->Cards.push_back(card);

    // Both piles are added after the card has changed place, so the properties describe the
    // position with the card on the board.
    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    // With the hand empty no effect applies and CurrentPlayer stays, because End reads the winner
    // from it.
    if (!hand.empty()) {
        const Rules::Face face = Game::FaceOf(*card);
        if (Rules::IsNine(face)) {
            // The direction flips before NextPlayer is asked below, so the turn already passes the
            // new way.
            game.IsClockwise = !game.IsClockwise;
            props[Game::PropClockwise] = game.IsClockwise;
        } else if (Rules::IsEight(face)) {
            game.CurrentPlayer = game.NextPlayer();  // the one who is skipped
        } else if (Rules::IsSeven(face)) {
            ++game.SevensDropped;
            props[Game::PropSevens] = game.SevensDropped;
        }
        // After an eight this is the second step: it starts from the skipped player and reaches
        // the one behind.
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

}  // namespace Games::Maumau::States
