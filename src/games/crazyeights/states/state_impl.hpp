#pragma once

#include "games/state_impl.hpp"

namespace Games::CrazyEights {
class Game;
}

namespace Games::CrazyEights::States {

// The base of the Crazy Eights states, with the controller as Ctx.
using StateImpl = Games::StateImplOf<Game>;

}  // namespace Games::CrazyEights::States
