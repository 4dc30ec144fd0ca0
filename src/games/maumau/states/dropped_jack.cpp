/*
 * Awaits all of Dropped first, because Dropped hides the suit image that is shown here.
 */
#include "games/maumau/states/dropped_jack.hpp"

#include "games/maumau/game.hpp"

namespace Games::Maumau::States {

Platform::Routine DroppedJack::Handle() {
    co_await Dropped::Handle();
    Ctx.ChosenSuit = _handJackSuit;
    Ctx.ShowSuitImage(_handJackSuit);
}

}  // namespace Games::Maumau::States
