#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Cards {
class CardStack;
}

namespace Games {

// The whole positions at which the bots this client plays made a choice the rules leave open,
// within one game. Rules that let a position come back would let bots that choose alike at it
// go round for ever; a bot that meets a position again takes its next choice instead. A count
// goes round `period` values, so the memory and the table together come back only when the game
// really goes round.
class PositionMemory {
  public:
    explicit PositionMemory(int period) : _period(period) {}

    // How often a choice was made at `position` before, modulo the period; counts this one.
    int Visit(const std::string& position);
    // A new game.
    void Clear();
    // Appends a pile's card names to a position's text (nothing names no pile).
    static void AddPile(std::string& position, const Cards::CardStack* pile);
    // Changes with every visit; equal for equal memories (whatever the order of the visits).
    std::size_t Digest() const { return _digest; }

  private:
    static std::size_t EntryHash(const std::string& position, int visits);

    int _period;
    std::unordered_map<std::string, int> _visits;
    std::size_t _digest = 0;
};

}  // namespace Games
