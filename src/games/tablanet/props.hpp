#pragma once

#include <string>
#include <vector>

#include "net/property_set.hpp"

namespace Games::Tablanet {

// The room properties a new Tablanet room is created with.
class Props {
  public:
    // "step" 0, "state" Start, "first", "current" and "last" 0, no tablas for either side, and
    // the unshuffled deck; both team piles empty.
    static Net::PropertySet Get();
    // The 52 card names, clubs, diamonds, hearts, spades, each from two to ace.
    static std::vector<std::string> GetSerializedDeck();
};

}  // namespace Games::Tablanet
