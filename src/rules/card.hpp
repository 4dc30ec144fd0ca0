#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cards/card_name.hpp"
#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"

namespace Rules {

// A card as one small integer: suit * 13 + rank, so that the unshuffled deck (clubs, diamonds,
// hearts, spades, each from two to ace) is 0..51 in order. Names are used only at the room.
using Card = std::uint8_t;

inline constexpr int kRanks = Cards::kRankCount;
inline constexpr int kFullDeck = Cards::kSuitCount * Cards::kRankCount;

constexpr Card MakeCard(Cards::CardSuit suit, Cards::CardRank rank) {
    return static_cast<Card>(static_cast<int>(suit) * kRanks + static_cast<int>(rank));
}
constexpr Cards::CardSuit SuitOf(Card card) {
    return static_cast<Cards::CardSuit>(card / kRanks);
}
constexpr Cards::CardRank RankOf(Card card) {
    return static_cast<Cards::CardRank>(card % kRanks);
}
inline Cards::CardName::Parsed FaceOf(Card card) {
    return {SuitOf(card), RankOf(card)};
}

// "{suit}-{rank}", the element of every pile property.
std::string CardName(Card card);
// Throws Cards::CardNameError for a malformed name.
Card ParseCard(std::string_view name);

}  // namespace Rules
