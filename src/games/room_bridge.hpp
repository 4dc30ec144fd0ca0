#pragma once

#include "net/property_set.hpp"
#include "rules/room_value.hpp"

namespace Games {

// The room's properties as the rules core reads them, and a rules write as the room takes it.
// The two hold the same kinds of value (nothing, int, flag, text, list of texts).
Rules::RoomValue ToRules(const Net::Value& value);
Rules::RoomProperties ToRules(const Net::PropertySet& properties);
Net::Value ToNet(Rules::RoomValue value);
Net::PropertySet ToNet(Rules::RoomProperties properties);

}  // namespace Games
