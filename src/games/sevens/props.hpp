#pragma once

#include <string>
#include <vector>

#include "net/property_set.hpp"

namespace Games::Sevens {

// The room properties a new Sevens room is created with.
class Props {
  public:
    // "step" 0, "state" GameStart, "first", "current" and "last" 0, and the unshuffled stock.
    static Net::PropertySet Get();
    // The 32 card names, clubs, diamonds, hearts, spades, each from seven to ace.
    static std::vector<std::string> GetSerializedDeck();
};

}  // namespace Games::Sevens
