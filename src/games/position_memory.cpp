#include "games/position_memory.hpp"

#include <functional>

namespace Games {

std::size_t PositionMemory::EntryHash(const std::string& position, int visits) {
    const std::size_t h = std::hash<std::string>()(position);
    return (h ^ (static_cast<std::size_t>(visits) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) *
           0xff51afd7ed558ccdull;
}

int PositionMemory::Visit(const std::string& position) {
    auto [it, fresh] = _visits.emplace(position, 0);
    const int before = it->second;
    if (!fresh)
        _digest ^= EntryHash(position, before);
    it->second = (before + 1) % _period;
    _digest ^= EntryHash(position, it->second);
    return before;
}

void PositionMemory::Clear() {
    _visits.clear();
    _digest = 0;
}

}  // namespace Games
