#pragma once

#include <cstdint>

#include "games/crazyeights/states/state_impl.hpp"

namespace Games::CrazyEights::States {

// Shuffles the deck from the room's seed, turns up the board card (eights go to the leader)
// and deals five cards to every hand, leader first.
class Shuffle : public StateImpl {
  public:
    Shuffle(Game& ctx, std::int32_t seed) : StateImpl(ctx), _seed(seed) {}
    Platform::Routine Handle() override;

  private:
    std::int32_t _seed;
};

}  // namespace Games::CrazyEights::States
