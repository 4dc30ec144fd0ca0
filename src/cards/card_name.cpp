/*
 * Converts between a card's suit and rank and its name. Parsing is strict, so each card has
 * exactly one accepted spelling and names can be compared as plain strings.
 */
#include "cards/card_name.hpp"

namespace Cards {

namespace {

[[noreturn]] void Fail(std::string_view name, const char* why) {
    throw CardNameError("malformed card name \"" + std::string(name) + "\": " + why);
}

// Plain decimal digits, no sign, no leading zero; small enough that overflow cannot occur.
int ParsePart(std::string_view whole, std::string_view part, int maxValue) {
    if (part.empty())
        Fail(whole, "empty part");
    // A lone "0" is valid, while "03" is refused as a second spelling of "3".
    if (part.size() > 1 && part[0] == '0')
        Fail(whole, "leading zero");
    if (part.size() > 2)
        Fail(whole, "value out of range");
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            Fail(whole, "not a decimal number");
        // For "12" the value goes from 1 to 1 * 10 + 2 = 12.
        value = value * 10 + (c - '0');
    }
    if (value > maxValue)
        Fail(whole, "value out of range");
    return value;
}

}  // namespace

std::string CardName::Serialize(CardSuit suit, CardRank rank) {
    return Serialize(static_cast<int>(suit), static_cast<int>(rank));
}

// Does not check ranges: 4 and 0 give "4-0", which Parse refuses.
std::string CardName::Serialize(int suit, int rank) {
    return std::to_string(suit) + "-" + std::to_string(rank);
}

CardName::Parsed CardName::Parse(std::string_view name) {
    const auto hyphen = name.find('-');
    if (hyphen == std::string_view::npos)
        Fail(name, "no hyphen");
    // Only the first hyphen splits the name. In "3-1-2" the rank part is "1-2", which is refused
    // as too long.
    const auto suit = ParsePart(name, name.substr(0, hyphen), kSuitCount - 1);
    const auto rank = ParsePart(name, name.substr(hyphen + 1), kRankCount - 1);
    return {static_cast<CardSuit>(suit), static_cast<CardRank>(rank)};
}

}  // namespace Cards
