#include "games/sevens/states/round_start.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "extensions/list_extensions.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine RoundStart::Handle() {
    Game& game = Ctx;
    Core::Player* first = game.FirstPlayer;
    if (game.Deck == nullptr || first == nullptr || first->Hand == nullptr)
        co_return;
    std::vector<Cards::Card*>& deck = game.Deck->Cards;
    const int players = static_cast<int>(Core::RoomTable::Players().size());
    const int each = Rules::CardsToDeal(static_cast<int>(deck.size()),
                                        static_cast<int>(first->Hand->Cards.size()), players);

    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    Core::Player* player = first;
    for (int i = 0; i < players; ++i, player = &Core::RoomTable::Right(*player)) {
        if (player->Hand == nullptr)
            continue;
        std::vector<Cards::Card*> dealt = Extensions::ListExtensions::RemoveRangeAndReturn(
            deck, 0, std::min(each, static_cast<int>(deck.size())));
        for (Cards::Card* card : dealt) {
            player->Hand->Cards.push_back(card);
            moves.push_back(card->MoveTo(*player->Hand));
        }
        Extensions::PropertySetExtensions::Add(props, *player->Hand);
    }
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Sevens::States
