#include "games/tablanet/states/deal.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

Platform::Routine Deal::Handle() {
    Game& game = Ctx;
    if (game.Deck == nullptr || game.FirstPlayer == nullptr)
        co_return;
    std::vector<Cards::Card*>& deck = game.Deck->Cards;
    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    const std::size_t players = Core::RoomTable::Players().size();
    const int passes = Rules::kHandSize / Rules::kDealPacket;
    for (int pass = 0; pass < passes; ++pass) {
        Core::Player* player = game.FirstPlayer;
        for (std::size_t i = 0; i < players; ++i, player = &Core::RoomTable::Right(*player)) {
            if (player->Hand == nullptr)
                continue;
            for (int c = 0; c < Rules::kDealPacket && !deck.empty(); ++c) {
                Cards::Card* card = deck.front();
                deck.erase(deck.begin());
                player->Hand->Cards.push_back(card);
                moves.push_back(card->MoveTo(*player->Hand));
            }
            Extensions::PropertySetExtensions::Add(props, *player->Hand);
        }
    }
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Tablanet::States
