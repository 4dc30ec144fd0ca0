/*
 * Stores a pile as one list of strings under the pile's object name; an empty pile gives an empty
 * list, not a missing key.
 */
#include "cards/property_set_extensions.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "engine/game_object.hpp"

namespace Extensions {

void PropertySetExtensions::Add(Net::PropertySet& props, const Cards::CardStack& stack) {
    Net::Value::Strings names;
    names.reserve(stack.Cards.size());
    for (const Cards::Card* card : stack.Cards)
        names.push_back(card->Owner().Name());
    props[stack.Owner().Name()] = Net::Value(std::move(names));
}

}  // namespace Extensions
