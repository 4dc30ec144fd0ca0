/*
 * Counts visits to each position, wrapping at the suit count, and keeps a digest that is the XOR
 * of all entry hashes, so the order of visits to different positions does not affect it.
 */
#include "games/crazyeights/eights_memory.hpp"

#include <functional>

#include "cards/card_suit.hpp"

namespace Games::CrazyEights {

std::size_t EightsMemory::EntryHash(const std::string& position, int visits) {
    const std::size_t h = std::hash<std::string>()(position);
    return (h ^ (static_cast<std::size_t>(visits) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) *
           0xff51afd7ed558ccdull;
}

int EightsMemory::Visit(const std::string& position) {
    auto [it, fresh] = _visits.emplace(position, 0);
    const int before = it->second;
    // XOR with the old hash cancels it; a fresh entry has none to cancel.
    if (!fresh)
        _digest ^= EntryHash(position, before);
    it->second = (before + 1) % Cards::kSuitCount;
    _digest ^= EntryHash(position, it->second);
    return before;
}

void EightsMemory::Clear() {
    _visits.clear();
    _digest = 0;
}

}  // namespace Games::CrazyEights
