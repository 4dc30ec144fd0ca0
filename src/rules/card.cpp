/*
 * Converts cards to and from their room names by way of suit and rank.
 */
#include "rules/card.hpp"

namespace Rules {

std::string CardName(Card card) {
    return Cards::CardName::Serialize(SuitOf(card), RankOf(card));
}

Card ParseCard(std::string_view name) {
    const auto parsed = Cards::CardName::Parse(name);
    return MakeCard(parsed.suit, parsed.rank);
}

}  // namespace Rules
