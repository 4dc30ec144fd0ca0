/*
 * Closes a Sevens trick: the rules advance the position, the scene takes over the result, and
 * after a short pause the cards move and the winner's pile shows the trick's points for a second.
 * The position before the step supplies the trick's cards; the one after it supplies the winner
 * and the player on turn.
 */
#include "games/sevens/states/round_end.hpp"

#include <vector>

#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/ui/text.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

using ::Rules::Sevens::TrickRules;

Platform::Routine RoundEnd::Handle() {
    Game& game = Ctx;
    const auto before = game.Table.Entering(static_cast<int>(State::RoundEnd));
    if (!before)
        co_return;
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    const bool lastTrick = after->GetState() == State::GameEnd;
    const int points = TrickRules::TrickPoints(::Rules::Faces(before->board), lastTrick);
    // Once the game is over the winner is read from last, otherwise from first, the seat that
    // leads next.
    Core::Player* winner = Game::PlayerAt(lastTrick ? after->last : after->first);
    // After the last trick CurrentPlayer stays as it was.
    if (!lastTrick)
        game.CurrentPlayer = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);

    std::vector<Cards::Card*> trick;
    for (::Rules::Card card : before->board)
        trick.push_back(game.Table.View().CardOf(card));
    game.RememberTaken(trick);

    co_await Platform::Wait::Seconds(0.5);
    co_await game.Table.View().Play(std::move(moves));

    if (winner != nullptr && winner->Pile != nullptr && winner->Pile->Text != nullptr)
        winner->Pile->Text->SetText(TrickRules::PileLabel(points));
    co_await Platform::Wait::Seconds(1);
    for (Core::Player* player : Core::RoomTable::Players())
        if (player->Pile != nullptr && player->Pile->Text != nullptr)
            player->Pile->Text->SetText("");
}

}  // namespace Games::Sevens::States
