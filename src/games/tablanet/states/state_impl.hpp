#pragma once

#include "games/state_impl.hpp"

namespace Games::Tablanet {
class Game;
}

namespace Games::Tablanet::States {

// The base of the Tablanet states, with the controller as Ctx.
using StateImpl = Games::StateImplOf<Game>;

}  // namespace Games::Tablanet::States
