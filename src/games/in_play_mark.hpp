#pragma once

#include "games/game_base.hpp"

namespace Games {

// Marks the controller as waiting in a decision state for as long as it lives, so that whoever
// watches the table (the simulator's settle check) knows it waits for the player on turn.
class InPlayMark {
  public:
    explicit InPlayMark(GameBase& game) : _game(game) { _game.InPlay = true; }
    ~InPlayMark() { _game.InPlay = false; }
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;

  private:
    GameBase& _game;
};

}  // namespace Games
