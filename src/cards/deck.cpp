/*
 * Builds full decks as lists of card names. Both fixed decks fill an array of ranks and hand it to
 * Serialized, which goes through it once for each suit.
 */
#include "cards/deck.hpp"

#include <array>

#include "cards/card_name.hpp"
#include "cards/card_suit.hpp"

namespace Cards {

std::vector<std::string> Deck::Serialized(std::span<const CardRank> ranks) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(kSuitCount) * ranks.size());
    for (int suit = 0; suit < kSuitCount; ++suit) {
        for (CardRank rank : ranks)
            names.push_back(CardName::Serialize(suit, static_cast<int>(rank)));
    }
    return names;
}

std::vector<std::string> Deck::Serialized52() {
    std::array<CardRank, kRankCount> ranks{};
    for (int r = 0; r < kRankCount; ++r)
        ranks[static_cast<size_t>(r)] = static_cast<CardRank>(r);
    return Serialized(ranks);
}

std::vector<std::string> Deck::Serialized32() {
    constexpr int first = static_cast<int>(CardRank::Seven);
    // The size is known at compile time: with Seven as 5 and thirteen ranks it is 8, and four
    // suits then give 32 names.
    std::array<CardRank, kRankCount - first> ranks{};
    for (int r = first; r < kRankCount; ++r) {
        ranks[static_cast<size_t>(r - first)] = static_cast<CardRank>(r);
    }
    return Serialized(ranks);
}

}  // namespace Cards
