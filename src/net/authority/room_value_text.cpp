/*
 * Turns rules values into compact JSON text by appending to a string the caller owns, without
 * clearing it first. Objects and lists are built from the same two pieces, one for quoted strings
 * and one for single values, so keys and values are escaped alike.
 */
#include "net/authority/room_value_text.hpp"

#include <charconv>
#include <cstdio>

namespace Net::Authority {

namespace {

void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

void AppendValueText(std::string& out, const Rules::RoomValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
        char digits[16];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, *number);
        out.append(digits, end);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        out += *flag ? "true" : "false";
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        AppendQuoted(out, *text);
    } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0)
                out += ',';
            AppendQuoted(out, (*list)[i]);
        }
        out += ']';
    } else {
        out += "null";
    }
}

std::string ValueText(const Rules::RoomValue& value) {
    std::string text;
    AppendValueText(text, value);
    return text;
}

void AppendPropertiesText(std::string& out, const Rules::RoomProperties& properties) {
    out += '{';
    bool first = true;
    // Members come out in the container's own order.
    for (const auto& [key, value] : properties) {
        if (!first)
            out += ',';
        first = false;
        AppendQuoted(out, key);
        out += ':';
        AppendValueText(out, value);
    }
    out += '}';
}

}  // namespace Net::Authority
