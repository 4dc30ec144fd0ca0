/*
 * Ends at once, leaving the table and the room unchanged.
 */
#include "games/remi/states/vote.hpp"

namespace Games::Remi::States {

Platform::Routine Vote::Handle() {
    co_return;
}

}  // namespace Games::Remi::States
