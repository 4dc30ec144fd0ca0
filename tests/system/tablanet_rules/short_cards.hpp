/*
 * Turns short card text into parsed cards and back, so that rule tests can state hands, boards and
 * expected results as strings. Cs splits a list and hands each word to C; At goes the other way,
 * picking cards by position and writing them with Text. Both directions depend on one order of
 * rank and suit letters.
 */
#pragma once

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/card_name.hpp"

namespace RuleTests {

using Card = Cards::CardName::Parsed;

// Cards written as rank then suit: "2C", "TD", "JH", "AS"; lists separated by spaces.
inline Card C(const std::string& text) {
    // A letter's position is cast to the enum value, so these strings must follow the enums'
    // order: "TD" gives rank 8 and suit 1.
    static const std::string ranks = "23456789TJQKA";
    static const std::string suits = "CDHS";
    // Text of another length counts as not found, so "10H" throws.
    const auto rank = text.size() == 2 ? ranks.find(text[0]) : std::string::npos;
    const auto suit = text.size() == 2 ? suits.find(text[1]) : std::string::npos;
    if (rank == std::string::npos || suit == std::string::npos)
        throw std::invalid_argument("bad test card " + text);
    return {static_cast<Cards::CardSuit>(suit), static_cast<Cards::CardRank>(rank)};
}

inline std::vector<Card> Cs(const std::string& text) {
    std::vector<Card> cards;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        cards.push_back(C(word));
    return cards;
}

inline std::string Text(const Card& card) {
    return std::string(1, "23456789TJQKA"[static_cast<int>(card.rank)]) +
           "CDHS"[static_cast<int>(card.suit)];
}

// The cards at the given positions, as text.
inline std::string At(const std::vector<Card>& cards, const std::vector<size_t>& positions) {
    std::string text;
    for (size_t p : positions)
        text += (text.empty() ? "" : " ") + Text(cards.at(p));
    return text;
}

}  // namespace RuleTests
