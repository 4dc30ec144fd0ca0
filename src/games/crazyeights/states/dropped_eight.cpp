/*
 * Runs the plain drop to its end before storing and showing the chosen suit, because that drop
 * hides the suit image.
 */
#include "games/crazyeights/states/dropped_eight.hpp"

#include "games/crazyeights/game.hpp"

namespace Games::CrazyEights::States {

Platform::Routine DroppedEight::Handle() {
    co_await Dropped::Handle();
    Ctx.ChosenSuit = _chosenSuit;
    Ctx.ShowSuitImage(_chosenSuit);
}

}  // namespace Games::CrazyEights::States
