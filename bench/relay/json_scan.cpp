/*
 * Finds fields in JSON text by walking over it, without copying or decoding. Field steps through
 * the top-level pairs with the Skip helpers, which take an offset and return the one past what
 * they skipped; String and Integer narrow down what Field returns. Views point into the caller's
 * text and last only as long as it does.
 */
#include "relay/json_scan.hpp"

#include <charconv>

namespace Relay {

namespace {
constexpr auto npos = std::string_view::npos;
}

std::size_t JsonScan::SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
        ++at;
    }
    return at;
}

// `at` must be on the opening quote. A backslash also skips the byte after it, so an escaped quote
// does not end the string.
std::size_t JsonScan::SkipString(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return npos;
}

std::size_t JsonScan::SkipValue(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return npos;
    }
    if (text[at] == '"') {
        return SkipString(text, at);
    }
    if (text[at] != '{' && text[at] != '[') {
        while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' &&
               text[at] != ' ') {
            ++at;
        }
        return at;
    }
    // Strings are skipped whole so that brackets inside them do not count: in {"a":"}"} depth
    // reaches 0 only at the last brace.
    int depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            at = SkipString(text, at);
            if (at == npos) {
                return npos;
            }
            // SkipString returns the offset past the closing quote; the loop's own ++at would
            // otherwise miss that byte.
            --at;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return at + 1;
        }
    }
    return npos;
}

std::optional<std::string_view> JsonScan::Field(std::string_view text, std::string_view key) {
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') {
        return std::nullopt;
    }
    at = SkipSpace(text, at + 1);
    while (at < text.size() && text[at] == '"') {
        const std::size_t keyEnd = SkipString(text, at);
        if (keyEnd == npos) {
            return std::nullopt;
        }
        // For "step" with its opening quote at 1, keyEnd is 7 and the name is the 4 bytes from 2.
        const std::string_view name = text.substr(at + 1, keyEnd - at - 2);
        at = SkipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') {
            return std::nullopt;
        }
        at = SkipSpace(text, at + 1);
        const std::size_t valueEnd = SkipValue(text, at);
        if (valueEnd == npos) {
            return std::nullopt;
        }
        // The first of duplicate keys wins, and the text after it is not looked at.
        if (name == key) {
            return text.substr(at, valueEnd - at);
        }
        at = SkipSpace(text, valueEnd);
        if (at < text.size() && text[at] == ',') {
            at = SkipSpace(text, at + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> JsonScan::String(std::string_view text, std::string_view key) {
    const auto value = Field(text, key);
    if (!value || value->size() < 2 || value->front() != '"') {
        return std::nullopt;
    }
    return value->substr(1, value->size() - 2);
}

std::optional<long long> JsonScan::Integer(std::string_view text, std::string_view key) {
    const auto value = Field(text, key);
    long long number = 0;
    // The whole value must be consumed: 1.5 stops at the point and gives nothing.
    if (!value || std::from_chars(value->data(), value->data() + value->size(), number).ptr !=
                      value->data() + value->size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace Relay
