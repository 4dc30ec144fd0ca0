/*
 * Finishes at once and leaves the game untouched.
 */
#include "games/maumau/states/vote.hpp"

namespace Games::Maumau::States {

Platform::Routine Vote::Handle() {
    co_return;
}

}  // namespace Games::Maumau::States
