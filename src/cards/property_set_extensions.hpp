#pragma once

#include "net/property_set.hpp"

namespace Cards {
class CardStack;
}

namespace Extensions {

class PropertySetExtensions {
  public:
    // props[stack's object name] = the names of stack.Cards, in list order.
    static void Add(Net::PropertySet& props, const Cards::CardStack& stack);
};

}  // namespace Extensions
