#pragma once

#include <cstdint>

#include "games/remi/states/state_impl.hpp"

namespace Games::Remi::States {

// Shuffles the deck from the room's seed and deals: 10 cards each with two players, 7 with
// four, one more to the leader, and one card to the board.
class Shuffle : public StateImpl {
  public:
    Shuffle(Game& ctx, std::int32_t seed) : StateImpl(ctx), _seed(seed) {}
    Platform::Routine Handle() override;

  private:
    std::int32_t _seed;
};

}  // namespace Games::Remi::States
