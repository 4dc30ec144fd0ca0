#pragma once

#include <cstdint>
#include <string_view>

#include "rules/room_value.hpp"

namespace Net::Authority {

// What one audience (a seat, or kSpectator) may see of a game key: its own hand's cards, every
// other hand and the deck as the number of their cards, the seed only once the game is over,
// a card (or list of cards) outside the piles only while none of them is hidden from it, and
// everything else as it is. Nothing (std::monostate) for what it may not see at all.
Rules::RoomValue SeatView(int audience, std::string_view key, const Rules::RoomValue& value,
                          std::uint64_t hidden, bool over);

// Whether the key's value can depend on who looks and on the piles' contents (so its view may
// change while the value stays): the seed and single cards or lists of cards outside the piles.
bool ViewDependsOnPiles(std::string_view key, const Rules::RoomValue& value);

}  // namespace Net::Authority
