#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/table.hpp"

namespace Rules {

// The whole positions at which a table's bots made a choice the rules leave open, within one
// game. Rules that let a position come back would let bots that choose alike at it go round
// for ever; a bot that meets a position again takes its next choice instead.
//
// A position is named by a 64-bit key: a table's piles and seat on turn with the game's own
// fields, or a text. A count goes round `period` values (0: it never wraps), so that with a
// period the memory and the table together come back only when the game really goes round.
class PositionMemory {
  public:
    explicit PositionMemory(int period = 0) : _period(period) {}

    // How often a choice was made at the position before (modulo the period); counts this one.
    int Visit(std::uint64_t key);
    // Every hand, the deck, the board, the game's `extra` field and the seat on turn.
    int Visit(const Table& table, int extra) { return Visit(KeyOf(table, extra)); }
    int Visit(std::string_view position) { return Visit(KeyOf(position)); }

    static std::uint64_t KeyOf(const Table& table, int extra);
    static std::uint64_t KeyOf(std::string_view position);

    // A new game.
    void Clear();
    std::size_t Size() const { return _seen.size(); }
    // Changes with every visit; equal for equal memories (whatever the order of the visits).
    std::uint64_t Digest() const { return _digest; }

  private:
    struct Entry {
        std::uint64_t key;
        int times;
    };
    static std::uint64_t EntryHash(std::uint64_t key, int times);

    int _period;
    std::vector<Entry> _seen;
    std::uint64_t _digest = 0;
};

}  // namespace Rules
