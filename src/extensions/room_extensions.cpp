/*
 * Packs a single key and value into a property set for RoomClient::SetProperties and hands back
 * its result; the longer overload adds a second set holding the one expected pair.
 */
#include "extensions/room_extensions.hpp"

namespace Extensions {

bool RoomExtensions::SetCustomProperty(Net::RoomClient& room, const std::string& key,
                                       Net::Value val) {
    return room.SetProperties({{key, std::move(val)}});
}

bool RoomExtensions::SetCustomProperty(Net::RoomClient& room, const std::string& key,
                                       Net::Value val, const std::string& expKey,
                                       Net::Value expVal) {
    return room.SetProperties({{key, std::move(val)}}, {{expKey, std::move(expVal)}});
}

}  // namespace Extensions
