#pragma once

#include "cards/card_suit.hpp"
#include "games/position_memory.hpp"

namespace Games::CrazyEights {

// The positions at which this client's bots laid an eight: four eights can go round board,
// deck, hand and board for ever when every bot names the same suit at the same position, so a
// bot that meets one again names the next suit in its order.
class EightsMemory : public PositionMemory {
  public:
    EightsMemory() : PositionMemory(Cards::kSuitCount) {}
};

}  // namespace Games::CrazyEights
