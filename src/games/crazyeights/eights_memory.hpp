#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Games::CrazyEights {

// The whole positions at which the bots this client plays laid an eight, within one game. The
// rules let four eights go round board, deck, hand and board for ever when every bot names the
// same suit at the same position; a bot that meets a position again names the next suit in its
// order instead. A count goes round the four suits, so the memory and the table together come
// back only when the game really goes round.
class EightsMemory {
  public:
    // How often an eight was laid at `position` before, modulo the four suits; counts this one.
    int Visit(const std::string& position);
    // A new game.
    void Clear();
    // Changes with every visit; equal for equal memories (whatever the order of the visits).
    std::size_t Digest() const { return _digest; }

  private:
    static std::size_t EntryHash(const std::string& position, int visits);

    std::unordered_map<std::string, int> _visits;
    std::size_t _digest = 0;
};

}  // namespace Games::CrazyEights
