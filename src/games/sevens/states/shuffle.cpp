#include "games/sevens/states/shuffle.hpp"

#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "extensions/list_extensions.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "utils/subtractive_random.hpp"

namespace Games::Sevens::States {

Platform::Routine Shuffle::Handle() {
    Game& game = Ctx;
    if (game.Deck == nullptr)
        co_return;
    Utils::SubtractiveRandom random(_seed);
    Extensions::ListExtensions::Shuffle(game.Deck->Cards, random);
    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    props[Game::PropState] = static_cast<int>(State::RoundStart);
    game.TrySetProperties(std::move(props));
}

}  // namespace Games::Sevens::States
