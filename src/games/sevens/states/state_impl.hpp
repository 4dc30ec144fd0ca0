#pragma once

#include "games/state_impl.hpp"

namespace Games::Sevens {
class Game;
}

namespace Games::Sevens::States {

// The base of the Sevens states, with the controller as Ctx.
using StateImpl = Games::StateImplOf<Game>;

}  // namespace Games::Sevens::States
