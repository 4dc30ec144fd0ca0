/*
 * Counts how often each position key has been visited and keeps a running digest of all the
 * counts. KeyOf folds a table or a text into a 64-bit key, and Visit finds or adds its entry. Each
 * change of a count replaces that entry's share of the digest.
 */
#include "rules/position_memory.hpp"

namespace Rules {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

std::uint64_t MixPile(std::uint64_t hash, const Pile& pile) {
    // The size goes in before the cards, so the same cards split differently between neighbouring
    // piles, such as 1, 2 | none and 1 | 2, feed different values.
    hash = Mix(hash, 0x100u + static_cast<std::uint64_t>(pile.Size()));
    for (Card card : pile)
        hash = Mix(hash, card);
    return hash;
}

}  // namespace

std::uint64_t PositionMemory::KeyOf(const Table& table, int extra) {
    std::uint64_t hash = kOffset;
    for (int seat = 0; seat < table.players; ++seat)
        hash = MixPile(hash, table.HandOf(seat));
    hash = MixPile(hash, table.deck);
    hash = MixPile(hash, table.board);
    hash = Mix(hash, static_cast<std::uint64_t>(extra));
    return Mix(hash, static_cast<std::uint64_t>(table.current));
}

std::uint64_t PositionMemory::KeyOf(std::string_view position) {
    std::uint64_t hash = kOffset;
    for (char c : position)
        hash = Mix(hash, static_cast<unsigned char>(c));
    return hash;
}

std::uint64_t PositionMemory::EntryHash(std::uint64_t key, int times) {
    const std::uint64_t h =
        key ^ (static_cast<std::uint64_t>(times) + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2));
    return h * 0xff51afd7ed558ccdULL;
}

int PositionMemory::Visit(std::uint64_t key) {
    for (Entry& entry : _seen) {
        if (entry.key != key)
            continue;
        const int before = entry.times;
        // XOR with the old entry hash cancels it, and the new one is then added. With period 3
        // successive visits return 0, 1, 2, 0.
        _digest ^= EntryHash(key, before);
        entry.times = _period > 0 ? (before + 1) % _period : before + 1;
        _digest ^= EntryHash(key, entry.times);
        return before;
    }
    _seen.push_back({key, _period == 1 ? 0 : 1});
    _digest ^= EntryHash(key, _seen.back().times);
    return 0;
}

void PositionMemory::Clear() {
    _seen.clear();
    _digest = 0;
}

}  // namespace Rules
