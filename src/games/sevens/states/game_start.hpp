#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// Proposes this client's seed for the game; the first write applied is the room's.
class GameStart : public StateImpl {
  public:
    explicit GameStart(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Sevens::States
