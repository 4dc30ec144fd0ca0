#pragma once

#include <optional>
#include <string_view>

namespace Relay {

// Just enough reading of the messages cardroom-load sends for a relay that never builds a
// document: a field's value as it stands in the text, found at the object's top level.
class JsonScan {
  public:
    // The raw value of `key` in the object `text` (an object, an array, a string with its
    // quotes, a number...); nothing when the key is absent or the text is broken.
    static std::optional<std::string_view> Field(std::string_view text, std::string_view key);
    // A string field's contents (escapes left as they are).
    static std::optional<std::string_view> String(std::string_view text, std::string_view key);
    static std::optional<long long> Integer(std::string_view text, std::string_view key);

  private:
    // One past the value starting at `at`, or npos.
    static std::size_t SkipValue(std::string_view text, std::size_t at);
    static std::size_t SkipString(std::string_view text, std::size_t at);
    static std::size_t SkipSpace(std::string_view text, std::size_t at);
};

}  // namespace Relay
