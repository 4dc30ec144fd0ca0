/*
 * Finishes at once without changing anything, so the loop moves on.
 */
#include "games/crazyeights/states/vote.hpp"

namespace Games::CrazyEights::States {

Platform::Routine Vote::Handle() {
    co_return;
}

}  // namespace Games::CrazyEights::States
