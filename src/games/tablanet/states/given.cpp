#include "games/tablanet/states/given.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/tablanet/game.hpp"

namespace Games::Tablanet::States {

Platform::Routine Given::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    player->ResetColor();
    Cards::Card* card = Game::TakeOut(player->Hand->Cards, _handCardRef);
    if (card == nullptr) {
        Platform::Log::Error("Given: " + _handCardRef + " is not in the hand of seat " +
                             std::to_string(player->Seat));
        co_return;
    }
    game.Board->Cards.push_back(card);

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    Core::Player* next = game.AnnounceNext(props);
    game.TrySetProperties(std::move(props));

    Platform::Ref<Cards::Card> alive(card);
    if (!player->Me) {
        card->SetIsShown(true);
        co_await Platform::Wait::Seconds(1.5);
    }
    if (alive)
        co_await alive->MoveTo(*game.Board);
    game.CurrentPlayer = next;
}

}  // namespace Games::Tablanet::States
