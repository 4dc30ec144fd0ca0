/*
 * Carries out the sevens' penalty: changes the piles at once, queues the matching card movements,
 * writes the result and only then plays the queue. The turn stays with the same player.
 */
#include "games/maumau/states/surrended.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau::States {

Platform::Routine Surrended::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Deck == nullptr ||
        game.Board == nullptr)
        co_return;
    // Two sevens cost four cards. A deck of three is refilled first; as the refill goes in at the
    // front, the player takes the three old cards from the back and then the oldest board card.
    const auto penalty = Rules::Penalty(game.Deck->Cards, game.Board->Cards, player->Hand->Cards,
                                        game.SevensDropped);
    std::vector<Platform::Routine> moves;
    // A refill before the taking moves first: a card taken may be one of it.
    if (!penalty.RefilledBefore().empty())
        moves.push_back(game.MoveOverlapped(penalty.RefilledBefore(), *game.Deck));
    for (Cards::Card* card : penalty.taken)
        moves.push_back(card->MoveTo(*player->Hand));
    if (!penalty.RefilledAfter().empty())
        moves.push_back(game.MoveOverlapped(penalty.RefilledAfter(), *game.Deck));

    Net::PropertySet props;
    // The board changes only through a refill, so otherwise it stays out of the write.
    if (!penalty.refilled.empty())
        Extensions::PropertySetExtensions::Add(props, *game.Board);
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    // The seven still lies on top; this flag and the zeroed count keep it from being pending again
    // when Play resumes.
    game.HasTakenCard = true;
    props[Game::PropTaken] = true;
    game.SevensDropped = 0;
    props[Game::PropSevens] = 0;
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Maumau::States
