/*
 * Closes a game: gathers the cards, writes the point together with the return to Start, then plays
 * the moves after a pause that leaves the winner's colour visible.
 */
#include "games/maumau/states/end.hpp"

#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/object.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau::States {

Platform::Routine End::Handle() {
    Game& game = Ctx;
    game.HideSuitImage();
    // Dropped leaves CurrentPlayer alone when the hand runs empty, so this is still whoever laid
    // the last card.
    Core::Player* winner = game.CurrentPlayer;
    if (winner == nullptr)
        co_return;
    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    game.GatherCards(*winner, props, moves);
    props[Game::PropState] = static_cast<int>(State::Start);
    // The point rides on the guarded write, so it counts once however many clients get here.
    GameBase::AwardPoints(props, *winner, 1);
    game.TrySetProperties(std::move(props));
    winner->ColorAsWinner();

    // The player may be destroyed while the routine is suspended, so the reference is tested again
    // before the colour is reset.
    Platform::Ref<Core::Player> alive(winner);
    co_await Platform::Wait::Seconds(2);
    co_await game.RunSequentially(std::move(moves));
    if (alive)
        alive->ResetColor();
    Core::Rum::ShowAd();
    ++game.GamesEnded;
}

}  // namespace Games::Maumau::States
