#pragma once

#include "games/state_impl.hpp"

namespace Games::Maumau {
class Game;
}

namespace Games::Maumau::States {

// The base of the Mau Mau states, with the controller as Ctx.
using StateImpl = Games::StateImplOf<Game>;

}  // namespace Games::Maumau::States
