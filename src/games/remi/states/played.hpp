#pragma once

#include <string>
#include <vector>

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// On every client: the play of the player on turn is carried out. A new meld or a lay-off
// leaves the player in Play, the discard passes the turn to the right; an empty hand ends the
// game. A play the hand or the melds do not allow changes nothing (logged).
class Played : public StateImpl {
  public:
    Played(Game& ctx, int meld, std::vector<std::string> cards)
        : StateImpl(ctx), _meld(meld), _cards(std::move(cards)) {}
    Platform::Routine Handle() override;

  private:
    int _meld;
    std::vector<std::string> _cards;
};

}  // namespace Games::Remi::States
