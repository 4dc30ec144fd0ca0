#pragma once

#include "games/game_definition.hpp"

namespace Games::Sevens {

// The game's entry in the table of games.
GameDefinition Definition();

}  // namespace Games::Sevens
