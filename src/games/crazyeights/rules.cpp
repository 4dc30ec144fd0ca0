/*
 * Decides which cards may be played and what a bot plays and names, using only the arguments
 * given.
 */
#include "games/crazyeights/rules.hpp"

#include <algorithm>

namespace Games::CrazyEights {

bool Rules::IsAcceptable(Face card, Face top, Cards::CardSuit chosenSuit) {
    if (IsEight(card))
        return true;
    // Under an eight its own suit no longer counts: on the eight of spades with hearts named, a
    // seven of spades is refused and a seven of hearts accepted.
    if (IsEight(top))
        return card.suit == chosenSuit;
    return card.suit == top.suit || card.rank == top.rank;
}

std::size_t Rules::BotCardIndex(const std::vector<Face>& acceptable) {
    auto it = std::find_if(acceptable.begin(), acceptable.end(),
                           [](Face card) { return !IsEight(card); });
    return it == acceptable.end() ? 0 : static_cast<std::size_t>(it - acceptable.begin());
}

Cards::CardSuit Rules::BotSuit(const std::vector<Face>& hand) {
    return SuitsInBotOrder(hand).front();
}

std::array<Cards::CardSuit, Cards::kSuitCount> Rules::SuitsInBotOrder(
    const std::vector<Face>& hand) {
    // Suits in order of first appearance, with their counts.
    std::vector<std::pair<Cards::CardSuit, int>> groups;
    for (Face card : hand) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == card.suit; });
        if (it == groups.end())
            groups.emplace_back(card.suit, 1);
        else
            ++it->second;
    }
    // The sort must be stable so that ties keep the order of first appearance: heart, spade,
    // spade, heart, club gives hearts, spades, clubs.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::array<Cards::CardSuit, Cards::kSuitCount> order{};
    std::size_t n = 0;
    for (const auto& group : groups)
        order[n++] = group.first;
    // Adding the missing suits fills the array, so an empty hand still yields a full order.
    for (int suit = 0; suit < Cards::kSuitCount; ++suit) {
        const auto s = static_cast<Cards::CardSuit>(suit);
        if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == s; }))
            order[n++] = s;
    }
    return order;
}

}  // namespace Games::CrazyEights
