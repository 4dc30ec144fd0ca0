#pragma once

#include <string>

#include "net/room_client.hpp"
#include "net/value.hpp"

namespace Extensions {

class RoomExtensions {
  public:
    // Sends {key: val} with no expected values.
    static bool SetCustomProperty(Net::RoomClient& room, const std::string& key, Net::Value val);
    // Sends {key: val} expecting {expKey: expVal}.
    static bool SetCustomProperty(Net::RoomClient& room, const std::string& key, Net::Value val,
                                  const std::string& expKey, Net::Value expVal);
};

}  // namespace Extensions
