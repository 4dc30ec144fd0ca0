#pragma once

#include <string>

#include "rules/position_memory.hpp"

namespace Cards {
class CardStack;
}

namespace Games {

// The rules' memory of positions for a client that names a position by its piles' text.
class PositionMemory : public Rules::PositionMemory {
  public:
    using Rules::PositionMemory::PositionMemory;

    // Appends a pile's card names to a position's text (nothing names no pile).
    static void AddPile(std::string& position, const Cards::CardStack* pile);
};

}  // namespace Games
