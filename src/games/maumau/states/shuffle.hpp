#pragma once

#include <cstdint>

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// Shuffles the deck from the room's seed, turns up the board card (jacks go to the leader),
// deals five cards to every hand, leader first, and counts a turned-up seven as pending.
class Shuffle : public StateImpl {
  public:
    Shuffle(Game& ctx, std::int32_t seed) : StateImpl(ctx), _seed(seed) {}
    Platform::Routine Handle() override;

  private:
    std::int32_t _seed;
};

}  // namespace Games::Maumau::States
