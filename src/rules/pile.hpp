/*
 * Keeps an ordered run of cards in a fixed array with a separate count, and only the first _size
 * entries are live. Adding checks the capacity and throws when full; reading and removing do not
 * check, so callers make sure that the pile has a card or the index is in range.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "rules/card.hpp"

namespace Rules {

// An ordered pile of at most one deck of cards, stored in place so that a position copies
// without allocating. Index 0 is the front of the room's list.
class Pile {
  public:
    static constexpr int kCapacity = kFullDeck;

    Pile() = default;

    int Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    Card operator[](int i) const { return _cards[static_cast<std::size_t>(i)]; }
    Card Front() const { return _cards[0]; }
    Card Back() const { return _cards[static_cast<std::size_t>(_size - 1)]; }
    const Card* begin() const { return _cards.data(); }
    const Card* end() const { return _cards.data() + _size; }

    void PushBack(Card card) {
        if (_size >= kCapacity)
            throw std::length_error("a pile holds at most one deck");
        _cards[static_cast<std::size_t>(_size++)] = card;
    }
    Card PopBack() { return _cards[static_cast<std::size_t>(--_size)]; }
    Card PopFront() { return RemoveAt(0); }
    // Closes the gap by shifting the later cards one place left: removing index 1 from 5, 9, 2
    // leaves 5, 2. Needs 0 <= i < Size().
    Card RemoveAt(int i) {
        const Card card = _cards[static_cast<std::size_t>(i)];
        std::copy(begin() + i + 1, end(), _cards.data() + i);
        --_size;
        return card;
    }
    void InsertFront(Card card) {
        if (_size >= kCapacity)
            throw std::length_error("a pile holds at most one deck");
        // Source and target overlap to the right, so the copy has to run from the back or it would
        // overwrite cards not yet moved.
        std::copy_backward(begin(), end(), _cards.data() + _size + 1);
        _cards[0] = card;
        ++_size;
    }
    // Position of the card, or -1.
    int IndexOf(Card card) const {
        for (int i = 0; i < _size; ++i)
            if (_cards[static_cast<std::size_t>(i)] == card)
                return i;
        return -1;
    }
    bool Contains(Card card) const { return IndexOf(card) >= 0; }
    void Clear() { _size = 0; }
    Card* Data() { return _cards.data(); }

    // Entries beyond the count are leftovers of removed cards and take no part.
    friend bool operator==(const Pile& a, const Pile& b) {
        return a._size == b._size && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    std::array<Card, kCapacity> _cards{};
    std::uint8_t _size = 0;
};

}  // namespace Rules
