#pragma once

#include <vector>

#include "cards/card.hpp"
#include "cards/card_name.hpp"

namespace Games {

// A scene card's suit and rank, as the rules' card functions (tricks, captures, melds) take them.
inline Cards::CardName::Parsed FaceOf(const Cards::Card& card) {
    return {card.Suit, card.Rank};
}

inline std::vector<Cards::CardName::Parsed> FacesOf(const std::vector<Cards::Card*>& cards) {
    std::vector<Cards::CardName::Parsed> faces;
    faces.reserve(cards.size());
    for (const Cards::Card* card : cards)
        faces.push_back(FaceOf(*card));
    return faces;
}

}  // namespace Games
