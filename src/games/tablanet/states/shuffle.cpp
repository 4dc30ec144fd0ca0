#include "games/tablanet/states/shuffle.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "extensions/list_extensions.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"
#include "utils/subtractive_random.hpp"

namespace Games::Tablanet::States {

Platform::Routine Shuffle::Handle() {
    Game& game = Ctx;
    if (game.Deck == nullptr || game.Board == nullptr)
        co_return;
    Utils::SubtractiveRandom random(_seed);
    std::vector<Cards::Card*>& deck = game.Deck->Cards;
    Extensions::ListExtensions::Shuffle(deck, random);

    const auto count = std::min<std::size_t>(Rules::kBoardAtStart, deck.size());
    std::vector<Cards::Card*> laid(deck.begin(), deck.begin() + static_cast<long>(count));
    deck.erase(deck.begin(), deck.begin() + static_cast<long>(count));
    game.Board->Cards.insert(game.Board->Cards.end(), laid.begin(), laid.end());

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    props[Game::PropState] = static_cast<int>(State::Deal);
    game.TrySetProperties(std::move(props));

    std::vector<Platform::Routine> moves;
    for (Cards::Card* card : laid)
        moves.push_back(card->MoveTo(*game.Board));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Tablanet::States
