#pragma once

#include <cstdint>

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// Shuffles the stock from the room's seed, the same on every client.
class Shuffle : public StateImpl {
  public:
    Shuffle(Game& ctx, std::int32_t seed) : StateImplOf(ctx), _seed(seed) {}
    Platform::Routine Handle() override;

  private:
    std::int32_t _seed;
};

}  // namespace Games::Sevens::States
