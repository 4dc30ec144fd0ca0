/*
 * Carries one announced state through the rules and then through the scene. Receive takes in the
 * payload, Advance yields the write and the card moves, and the new position is shown and its
 * write attempted before the cards are animated. An exception on the way is logged and ends the
 * state before the position is shown or written.
 */
#include "games/shedding/states/transition.hpp"

#include <exception>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "games/shedding/shedding_game.hpp"
#include "ui/game_result.hpp"
#include "utils/g_random.hpp"

namespace Games::Shedding::States {

Platform::Routine Transition::Handle() {
    Game& game = Ctx;
    const Step step = game.Steps()[static_cast<std::size_t>(_state)];
    if (step == Step::Vote)
        co_return;
    // Kept from before ShowPosition, which may set CurrentPlayer to the next player. In the End
    // step this same player is the winner.
    Core::Player* mover = game.CurrentPlayer;
    if (mover != nullptr &&
        (step == Step::Dropped || step == Step::DroppedWild || step == Step::Passed))
        mover->ResetColor();
    if (step == Step::End)
        game.HideSuitImage();
    if (step == Step::Shuffle)
        game.OnDeal();

    Rules::CardMoves moves;
    Net::PropertySet write;
    try {
        // Drop is a placeholder kind, and a step without a card keeps card code 0.
        Move payload{MoveKind::Drop, 0, _payload.suit};
        if (!_payload.card.empty())
            payload.card = Rules::ParseCard(_payload.card);
        game.Receive(_state, payload, _payload.seed);
        // Must come between Receive and Advance, so that the end's write builds on the room's
        // present points.
        if (step == Step::End)
            game.TakeRoomPoints();
        // Only the start draws a new random seed here; a shuffle brings its seed in the payload.
        write = game.Advance(step == Step::Start ? Utils::GRandom::Instance().Next() : 0, moves);
    } catch (const std::exception& e) {
        Platform::Log::Error("State " + std::to_string(_state) + " of seat " +
                             std::to_string(mover != nullptr ? mover->Seat : -1) + ": " + e.what());
        co_return;
    }
    game.ShowPosition();
    game.TrySetProperties(std::move(write));

    switch (step) {
        case Step::Dropped:
        case Step::DroppedWild:
            game.HideSuitImage();
            co_await game.View.Play(std::move(moves));
            // Shown after the move has been awaited, so the suit appears once the wild card has
            // been laid.
            if (step == Step::DroppedWild)
                game.ShowSuitImage(_payload.suit);
            break;
        case Step::End: {
            // Tested again after the waits, since the player may be gone by then.
            Platform::Ref<Core::Player> winner(mover);
            if (winner) {
                winner->ColorAsWinner();
                game.ShowResult(UI::GameResult::Single(winner->Seat, 1));
            }
            co_await Platform::Wait::Seconds(2);
            co_await game.View.Play(std::move(moves));
            if (winner)
                winner->ResetColor();
            Core::RoomTable::GameEnded().Emit();
            ++game.GamesEnded;
            break;
        }
        default:
            co_await game.View.Play(std::move(moves));
            break;
    }
}

}  // namespace Games::Shedding::States
