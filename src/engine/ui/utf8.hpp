#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// Character-level helpers for UTF-8 text. A character here is one code point.
class Utf8 {
  public:
    // Number of code points; invalid bytes count one each.
    static size_t Length(std::string_view text);
    // The first `count` code points.
    static std::string Truncate(std::string_view text, size_t count);
    // Removes the last code point (nothing if empty).
    static void PopBack(std::string& text);
    // The text with invalid or overlong sequences, surrogates and control characters removed.
    static std::string Clean(std::string_view text);

    // Length of the valid sequence starting at text[i] and its code point in `out`, or 0 (and
    // `out` untouched) if the bytes there are not valid UTF-8.
    static size_t Decode(std::string_view text, size_t i, char32_t& out);
    // Appends the code point's sequence.
    static void Append(char32_t c, std::string& out);

  private:
    static size_t SequenceLength(std::string_view text, size_t i);
};

}  // namespace Platform
