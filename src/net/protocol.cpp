/*
 * Checks JSON property values against the server's limits and converts them to and from Value. The
 * checks answer with an ErrorCode, while the conversions from JSON throw ValueKindError. Checks
 * and conversions accept the same kinds: null, bool, 32-bit integers, strings and arrays of
 * strings. The conversions apply no length limits, so a caller that needs them has to run
 * CheckProperties or CheckValue first.
 */
#include "net/protocol.hpp"

#include <limits>

namespace Net::Protocol {

namespace {

bool IsInt32(const nlohmann::json& value) {
    // Unsigned goes first because is_number_integer is also true for unsigned numbers. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<std::int32_t>::min() &&
               number <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

}  // namespace

ErrorCode CheckValue(const nlohmann::json& value, const ServerLimits& limits) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::boolean:
            return ErrorCode::None;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return IsInt32(value) ? ErrorCode::None : ErrorCode::BadValue;
        case nlohmann::json::value_t::string:
            // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the
            // limit.
            return value.get_ref<const std::string&>().size() <= limits.maxStringLength
                       ? ErrorCode::None
                       : ErrorCode::StringTooLong;
        case nlohmann::json::value_t::array:
            // The length is tested before the elements, so an overlong array is refused without
            // walking it; an empty one passes.
            if (value.size() > limits.maxArrayLength) {
                return ErrorCode::ArrayTooLong;
            }
            for (const auto& element : value) {
                if (!element.is_string()) {
                    return ErrorCode::BadValue;
                }
                if (element.get_ref<const std::string&>().size() > limits.maxStringLength) {
                    return ErrorCode::StringTooLong;
                }
            }
            return ErrorCode::None;
        // Floating-point numbers and nested objects end here, so 1.0 is refused although 1 is
        // allowed.
        default:
            return ErrorCode::BadValue;
    }
}

ErrorCode CheckProperties(const nlohmann::json& properties, const ServerLimits& limits) {
    if (!properties.is_object()) {
        return ErrorCode::BadMessage;
    }
    for (const auto& [key, value] : properties.items()) {
        // An empty key gets the same code as an overlong one.
        if (key.empty() || key.size() > limits.maxKeyLength) {
            return ErrorCode::KeyTooLong;
        }
        if (ErrorCode code = CheckValue(value, limits); code != ErrorCode::None) {
            return code;
        }
    }
    return ErrorCode::None;
}

nlohmann::json ToJson(const Value& value) {
    switch (value.Kind()) {
        case ValueKind::Nothing:
            return nullptr;
        case ValueKind::Int:
            return value.AsInt();
        case ValueKind::Bool:
            return value.AsBool();
        case ValueKind::String:
            return value.AsString();
        case ValueKind::StringArray:
            return value.AsStrings();
    }
    return nullptr;
}

nlohmann::json ToJson(const PropertySet& properties) {
    // Starts as an object because a default json is null, and an empty set would then come out as
    // null, which CheckProperties refuses.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : properties) {
        object[key] = ToJson(value);
    }
    return object;
}

Value ValueFromJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return {};
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            if (IsInt32(value)) {
                return static_cast<std::int32_t>(value.get<std::int64_t>());
            }
            // An integer outside 32 bits, such as 2147483648, leaves the switch and reaches the
            // throw below.
            break;
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::array: {
            Value::Strings strings;
            strings.reserve(value.size());
            for (const auto& element : value) {
                if (!element.is_string()) {
                    throw ValueKindError("array element is not a string");
                }
                strings.push_back(element.get<std::string>());
            }
            return strings;
        }
        default:
            break;
    }
    throw ValueKindError("not a property value: " + value.dump());
}

PropertySet PropertiesFromJson(const nlohmann::json& properties) {
    PropertySet set;
    if (!properties.is_object()) {
        throw ValueKindError("properties are not an object");
    }
    for (const auto& [key, value] : properties.items()) {
        // A null becomes a stored Nothing, not a missing key, so that ApplyWrite can still see the
        // removal.
        set.emplace(key, ValueFromJson(value));
    }
    return set;
}

}  // namespace Net::Protocol
