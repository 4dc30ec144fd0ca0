#pragma once

#include <nlohmann/json.hpp>

#include "net/error_code.hpp"
#include "net/property_set.hpp"
#include "net/server_limits.hpp"
#include "net/value.hpp"

// The JSON wire format shared by the server core and the clients (docs/PROTOCOL.md).
namespace Net::Protocol {

inline constexpr int Version = 1;
// The newest version a client may speak: 2 adds the rooms the server runs (move,
// moveRefused). The server's own messages keep Version, so that every client reads them.
inline constexpr int HighestVersion = 2;

// Whether a JSON value is a property value the protocol allows, within the limits.
ErrorCode CheckValue(const nlohmann::json& value, const ServerLimits& limits);
// Whether a JSON value is an object of allowed keys and values.
ErrorCode CheckProperties(const nlohmann::json& properties, const ServerLimits& limits);

nlohmann::json ToJson(const Value& value);
nlohmann::json ToJson(const PropertySet& properties);
// Throws ValueKindError on a JSON value that is no property value.
Value ValueFromJson(const nlohmann::json& value);
PropertySet PropertiesFromJson(const nlohmann::json& properties);

}  // namespace Net::Protocol
