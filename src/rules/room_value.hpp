#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "rules/pile.hpp"

namespace Rules {

// One room property value as the rules see it: nothing, an integer, a flag, a text or a list
// of texts (a pile of card names). The room boundary converts to and from it.
using RoomValue =
    std::variant<std::monostate, std::int32_t, bool, std::string, std::vector<std::string>>;
// A room's properties, or the keys and values of one write.
using RoomProperties = std::map<std::string, RoomValue, std::less<>>;

// Thrown when the room's properties do not describe a position (a malformed card name, a card
// twice, a field of the wrong kind, a seat out of range).
class RoomError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

int IntOr(const RoomProperties& room, const std::string& key, int fallback);
bool BoolOr(const RoomProperties& room, const std::string& key, bool fallback);
// The text at key, or "" when absent or of another kind.
std::string TextOr(const RoomProperties& room, const std::string& key);
// The pile at key (absent: empty); a malformed card name or a value of another kind throws.
Pile PileAt(const RoomProperties& room, const std::string& key);
// A card named by the text at key; throws when absent or malformed.
Card CardAt(const RoomProperties& room, const std::string& key);
RoomValue PileValue(const Pile& pile);
// Throws RoomError when a card lies in more than one of the piles, or twice in one.
void RequireEachCardOnce(std::initializer_list<const Pile*> piles);

std::string HandKey(int seat);
std::string PointsKey(int seat);

}  // namespace Rules
