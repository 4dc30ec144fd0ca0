#pragma once

#include <cstdint>

#include "games/tablanet/states/state_impl.hpp"

namespace Games::Tablanet::States {

// Shuffles the deck from the room's seed, the same on every client, and lays four cards on
// the board.
class Shuffle : public StateImpl {
  public:
    Shuffle(Game& ctx, std::int32_t seed) : StateImplOf(ctx), _seed(seed) {}
    Platform::Routine Handle() override;

  private:
    std::int32_t _seed;
};

}  // namespace Games::Tablanet::States
