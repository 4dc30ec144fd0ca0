#include "games/remi/states/shuffle.hpp"

#include "cards/card.hpp"
#include "engine/game_object.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

Platform::Routine Shuffle::Handle() {
    Game& game = Ctx;
    game.DiscardsMade.Clear();
    auto before = game.Table.Entering(static_cast<int>(State::Shuffle));
    if (!before)
        co_return;
    before->seed = _seed;
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // The deck lies in its shuffled order, the top card drawn last: the cards dealt, then the
    // rest.
    for (const ::Rules::CardMove& move : moves.All())
        if (Cards::Card* card = game.Table.View().CardOf(move.card))
            card->Owner().SetAsLastSibling();
    for (::Rules::Card left : after->deck)
        if (Cards::Card* card = game.Table.View().CardOf(left))
            card->Owner().SetAsLastSibling();
    game.Table.Show(*before, *after);
    co_await game.Table.View().Play(std::move(moves));
}

}  // namespace Games::Remi::States
