#include "games/remi/states/shuffle.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "extensions/list_extensions.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "utils/subtractive_random.hpp"

namespace Games::Remi::States {

Platform::Routine Shuffle::Handle() {
    Game& game = Ctx;
    Core::Player* leader = game.CurrentPlayer;
    game.DiscardsMade.Clear();
    if (game.Deck == nullptr || game.Board == nullptr || leader == nullptr)
        co_return;
    std::vector<Cards::Card*>& deck = game.Deck->Cards;
    Utils::SubtractiveRandom random(_seed);
    Extensions::ListExtensions::Shuffle(deck, random);
    // The last card of the list lies on top.
    for (Cards::Card* card : deck)
        card->Owner().SetAsLastSibling();

    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    auto deal = [&](Cards::CardStack& to) {
        if (deck.empty())
            return;
        Cards::Card* card = deck.front();
        deck.erase(deck.begin());
        to.Cards.push_back(card);
        moves.push_back(card->MoveTo(to));
    };
    const int players = static_cast<int>(Core::RoomTable::Players().size());
    const int cardsNeeded = Game::CardsNeeded(players);
    Core::Player* player = leader;
    for (int i = 0; i < players; ++i) {
        if (player->Hand != nullptr) {
            for (int n = 0; n < cardsNeeded; ++n)
                deal(*player->Hand);
            Extensions::PropertySetExtensions::Add(props, *player->Hand);
        }
        player = &Core::RoomTable::Right(*player);
    }
    if (leader->Hand != nullptr) {
        deal(*leader->Hand);
        Extensions::PropertySetExtensions::Add(props, *leader->Hand);
    }
    deal(*game.Board);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    props[Game::PropState] = static_cast<int>(State::Take);
    game.TrySetProperties(std::move(props));

    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Remi::States
