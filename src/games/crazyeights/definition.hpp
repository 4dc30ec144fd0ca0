#pragma once

#include "games/game_definition.hpp"

namespace Games::CrazyEights {

// The game's entry in the table of games.
GameDefinition Definition();

}  // namespace Games::CrazyEights
