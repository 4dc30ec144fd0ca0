#pragma once

#include <string>
#include <vector>

#include "net/property_set.hpp"

namespace Games::Remi {

// The room properties a new Remi room is created with.
class Props {
  public:
    // "step" 0, "state" Start, "current" 0 and the unshuffled deck.
    static Net::PropertySet Get();
    // The 52 card names, clubs, diamonds, hearts, spades, each from two to ace.
    static std::vector<std::string> GetSerializedDeck();
};

}  // namespace Games::Remi
