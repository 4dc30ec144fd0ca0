#include "games/position_memory.hpp"

#include <functional>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "engine/game_object.hpp"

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

void PositionMemory::AddPile(std::string& position, const Cards::CardStack* pile) {
    if (pile != nullptr)
        for (const Cards::Card* card : pile->Cards)
            position += card->Owner().Name() + ',';
    position += '|';
}

void PositionMemory::Clear() {
    _visits.clear();
    _digest = 0;
}

}  // namespace Games
