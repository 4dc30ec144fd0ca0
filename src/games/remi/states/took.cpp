#include "games/remi/states/took.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

namespace {

// Removes the card named `name` from the pile's list; null if the pile does not hold it.
Cards::Card* TakeFrom(Cards::CardStack& pile, const std::string& name) {
    auto it = std::find_if(pile.Cards.begin(), pile.Cards.end(),
                           [&](const Cards::Card* card) { return card->Owner().Name() == name; });
    if (it == pile.Cards.end())
        return nullptr;
    Cards::Card* card = *it;
    pile.Cards.erase(it);
    return card;
}

}  // namespace

Platform::Routine Took::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Deck == nullptr ||
        game.Board == nullptr)
        co_return;
    game.BoardCard.clear();
    player->ResetColor();
    Net::PropertySet props;
    std::vector<Platform::Routine> moves;

    if (!_cardRef.empty()) {
        Cards::CardStack* from = game.Deck;
        Cards::Card* card = TakeFrom(*game.Deck, _cardRef);
        if (card == nullptr) {
            from = game.Board;
            card = TakeFrom(*game.Board, _cardRef);
        }
        if (card == nullptr) {
            // Only the deck and the board give cards; the turn still passes on.
            Platform::Log::Error("Took: " + _cardRef +
                                 " lies neither in the deck nor on the board");
        } else {
            Extensions::PropertySetExtensions::Add(props, *from);
            player->Hand->Cards.push_back(card);
            Extensions::PropertySetExtensions::Add(props, *player->Hand);
            moves.push_back(card->MoveTo(*player->Hand));
            if (from == game.Board)
                game.BoardCard = _cardRef;
        }
    }

    std::vector<Cards::Card*>& deck = game.Deck->Cards;
    std::vector<Cards::Card*>& board = game.Board->Cards;
    if (deck.empty() && board.size() > 1 && game.Refills < Melds::kRefills) {
        // The board keeps its top card; the others go to the deck in board order.
        deck.assign(board.begin(), board.end() - 1);
        board.erase(board.begin(), board.end() - 1);
        for (Cards::Card* card : deck)
            moves.push_back(card->MoveTo(*game.Deck));
        Extensions::PropertySetExtensions::Add(props, *game.Board);
        Extensions::PropertySetExtensions::Add(props, *game.Deck);
        props[Game::PropRefills] = ++game.Refills;
    }

    // The same player plays on: melds, lay-offs and the discard.
    props[Game::PropBoardCard] = game.BoardCard;
    props[Game::PropState] = static_cast<int>(State::Play);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Remi::States
