#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"

namespace Cards {

// A malformed card name: wrong shape, leading zeros or spaces, a value out of range.
class CardNameError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The card name is "{suit}-{rank}" in decimal ("3-12" is the ace of spades). It names the
// card's scene object and is the element of every pile property.
class CardName {
  public:
    struct Parsed {
        CardSuit suit;
        CardRank rank;
        friend bool operator==(const Parsed&, const Parsed&) = default;
    };

    static std::string Serialize(CardSuit suit, CardRank rank);
    static std::string Serialize(int suit, int rank);

    // Throws CardNameError for anything but a well-formed name with values in range.
    static Parsed Parse(std::string_view name);
};

}  // namespace Cards
