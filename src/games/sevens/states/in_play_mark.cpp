/*
 * Sets InPlay for the length of a scope and clears it however that scope is left.
 */
#include "games/sevens/states/in_play_mark.hpp"

#include "games/sevens/game.hpp"

namespace Games::Sevens::States {

InPlayMark::InPlayMark(Game& game) : _game(game) {
    _game.InPlay = true;
}

InPlayMark::~InPlayMark() {
    _game.InPlay = false;
}

}  // namespace Games::Sevens::States
