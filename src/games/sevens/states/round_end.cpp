#include "games/sevens/states/round_end.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/ui/text.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

Platform::Routine RoundEnd::Handle() {
    Game& game = Ctx;
    Core::Player* winner = game.GetRoundWinner();
    Core::Player* leader = game.FirstPlayer;
    if (winner == nullptr || winner->Pile == nullptr || leader == nullptr ||
        leader->Hand == nullptr || game.Deck == nullptr)
        co_return;
    const bool lastTrick = Rules::IsLastTrick(static_cast<int>(leader->Hand->Cards.size()),
                                              static_cast<int>(game.Deck->Cards.size()));
    const int points = Rules::TrickPoints(Game::ToRuleCards(game.Board->Cards), lastTrick);

    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    Cards::CardStack& pile = *winner->Pile;
    for (Cards::Card* card : game.Board->Cards) {
        pile.Cards.push_back(card);
        moves.push_back(card->MoveTo(pile));
    }
    game.Board->Cards.clear();
    Extensions::PropertySetExtensions::Add(props, pile);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    if (!lastTrick) {
        game.FirstPlayer = game.CurrentPlayer = winner;
        props[Game::PropState] = static_cast<int>(State::RoundStart);
        props[Game::PropFirst] = winner->Seat;
        props[Game::PropCurrent] = winner->Seat;
    } else {
        game.LastPlayer = winner;
        props[Game::PropState] = static_cast<int>(State::GameEnd);
        props[Game::PropLast] = winner->Seat;
    }
    game.TrySetProperties(std::move(props));

    co_await Platform::Wait::Seconds(0.5);
    co_await game.RunSequentially(std::move(moves));

    if (pile.Text != nullptr)
        pile.Text->SetText(Rules::PileLabel(points));
    co_await Platform::Wait::Seconds(1);
    for (Core::Player* player : Core::RoomTable::Players())
        if (player->Pile != nullptr && player->Pile->Text != nullptr)
            player->Pile->Text->SetText("");
}

}  // namespace Games::Sevens::States
