#include "games/tablanet/states/taken.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/colors.hpp"

namespace Games::Tablanet::States {

Platform::Routine Taken::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || player->Pile == nullptr ||
        game.Board == nullptr)
        co_return;
    player->ResetColor();
    std::vector<Cards::Card*>& board = game.Board->Cards;
    Cards::Card* handCard = Game::TakeOut(player->Hand->Cards, _handCardRef);
    if (handCard == nullptr) {
        Platform::Log::Error("Taken: " + _handCardRef + " is not in the hand of seat " +
                             std::to_string(player->Seat));
        co_return;
    }
    std::vector<Cards::Card*> captured;
    for (const std::string& name : _boardCardsRef) {
        if (Cards::Card* card = Game::TakeOut(board, name))
            captured.push_back(card);
        else
            Platform::Log::Error("Taken: " + name + " is not on the board");
    }
    std::vector<Cards::Card*>& pile = player->Pile->Cards;
    pile.push_back(handCard);
    pile.insert(pile.end(), captured.begin(), captured.end());

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    Extensions::PropertySetExtensions::Add(props, *player->Pile);
    if (Rules::IsTabla(static_cast<int>(board.size()))) {
        const auto team = static_cast<std::size_t>(player->Team);
        props[Game::PropTables(player->Team)] = ++game.Tables[team];
    }
    game.LastPlayer = player;
    props[Game::PropLast] = player->Seat;
    Core::Player* next = game.AnnounceNext(props);
    game.TrySetProperties(std::move(props));

    std::vector<Platform::Ref<Cards::Card>> alive;
    for (Cards::Card* card : captured)
        alive.emplace_back(card);
    Platform::Ref<Cards::Card> hand(handCard);
    if (!player->Me) {
        handCard->SetIsShown(true);
        handCard->SetColor(kSelected);
        for (Cards::Card* card : captured)
            card->SetColor(kSelected);
        co_await Platform::Wait::Seconds(1.5);
        if (hand)
            hand->SetColor(kNormal);
    }
    for (auto& card : alive)
        if (card)
            card->SetColor(kNormal);

    Cards::CardStack* to = player->Pile;
    if (hand)
        co_await hand->MoveTo(*to);
    for (auto& card : alive)
        if (card)
            co_await card->MoveTo(*to);
    game.CurrentPlayer = next;
}

}  // namespace Games::Tablanet::States
