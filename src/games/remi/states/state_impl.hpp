#pragma once

#include "games/state_impl.hpp"

namespace Games::Remi {
class Game;
}

namespace Games::Remi::States {

// The base of the Remi states, with the controller as Ctx.
using StateImpl = Games::StateImplOf<Game>;

}  // namespace Games::Remi::States
