/*
 * Deals a new game from a shared seed: it shuffles the deck, lets the rules assign the cards,
 * prepares one move for each dealt card and writes all piles with the Play state. The result is
 * written before the moves are awaited, so the room does not wait for the animation.
 */
#include "games/crazyeights/states/shuffle.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "extensions/list_extensions.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"
#include "utils/subtractive_random.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Shuffle::Handle() {
    Game& game = Ctx;
    Core::Player* leader = game.CurrentPlayer;
    if (game.Deck == nullptr || game.Board == nullptr || leader == nullptr)
        co_return;
    game.EightsLaid.Clear();
    // The order depends only on this seed and the deck's order beforehand, so clients that agree
    // on both get the same deal.
    Utils::SubtractiveRandom random(_seed);
    Extensions::ListExtensions::Shuffle(game.Deck->Cards, random);

    // Both lists grow together, so a hand's index in one is its owner's index in the other. Seats
    // without a hand are left out of both.
    std::vector<Core::Player*> order;
    std::vector<std::vector<Cards::Card*>*> hands;
    Core::Player* player = leader;
    for (std::size_t i = 0; i < Core::Rum::Players().size(); ++i) {
        if (player->Hand != nullptr) {
            order.push_back(player);
            hands.push_back(&player->Hand->Cards);
        }
        player = &Core::Rum::Right(*player);
    }
    const auto dealt =
        Rules::Deal(game.Deck->Cards, game.Board->Cards, hands,
                    [](const Cards::Card* card) { return Rules::IsEight(Game::FaceOf(*card)); });

    std::vector<Platform::Routine> moves;
    moves.reserve(dealt.size());
    for (const auto& [card, to] : dealt) {
        // The target is either the board's marker or an index into order, with 0 for the first
        // hand from the leader.
        Cards::CardStack& pile =
            to == Rules::ToBoard ? *game.Board : *order[static_cast<std::size_t>(to)]->Hand;
        moves.push_back(card->MoveTo(pile));
    }

    Net::PropertySet props;
    for (Core::Player* p : order)
        Extensions::PropertySetExtensions::Add(props, *p->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));

    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::CrazyEights::States
