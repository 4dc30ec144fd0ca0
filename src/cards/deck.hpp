#pragma once

#include <span>
#include <string>
#include <vector>

#include "cards/card_rank.hpp"

namespace Cards {

// Full decks as card names, suit by suit in enum order and rank by rank ascending: the
// unshuffled "Deck" pile each game publishes before the seed shuffles it.
class Deck {
  public:
    // All thirteen ranks: 0-0 ... 3-12.
    static std::vector<std::string> Serialized52();
    // Seven to ace: 0-5 ... 3-12.
    static std::vector<std::string> Serialized32();
    // Every suit with the given ranks, in the given order.
    static std::vector<std::string> Serialized(std::span<const CardRank> ranks);
};

}  // namespace Cards
