/*
 * Looks up one field of a message by its key and gives nothing when it is missing or of another
 * kind. A message that is no object counts as having no fields, since find then returns end().
 * String and Given return pointers into the message, so it must outlive them unchanged; Int and
 * Bool return copies.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading the fields of a message that may be missing or of the wrong kind.
namespace Net::Messages::Fields {

inline const std::string* String(const nlohmann::json& message, std::string_view key) {
    auto found = message.find(key);
    return found != message.end() && found->is_string() ? &found->get_ref<const std::string&>()
                                                        : nullptr;
}

// Only numbers stored as integers count: 3.0 gives nothing. The result may lie outside the range
// of int.
inline std::optional<std::int64_t> Int(const nlohmann::json& message, std::string_view key) {
    auto found = message.find(key);
    if (found == message.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

inline std::optional<bool> Bool(const nlohmann::json& message, std::string_view key) {
    auto found = message.find(key);
    if (found == message.end() || !found->is_boolean()) {
        return std::nullopt;
    }
    return found->get<bool>();
}

// Present and not null.
inline const nlohmann::json* Given(const nlohmann::json& message, std::string_view key) {
    auto found = message.find(key);
    return found != message.end() && !found->is_null() ? &*found : nullptr;
}

}  // namespace Net::Messages::Fields
