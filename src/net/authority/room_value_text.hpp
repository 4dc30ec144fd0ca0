#pragma once

#include <string>

#include "rules/room_value.hpp"

namespace Net::Authority {

// The wire text of a rules value as the server stores and sends it (no spaces); nothing is
// `null`.
void AppendValueText(std::string& out, const Rules::RoomValue& value);
std::string ValueText(const Rules::RoomValue& value);
// A JSON object of keys and values.
void AppendPropertiesText(std::string& out, const Rules::RoomProperties& properties);

}  // namespace Net::Authority
