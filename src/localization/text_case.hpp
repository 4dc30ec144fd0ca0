#pragma once

#include <string>
#include <string_view>

namespace Localization {

// Upper-casing of UTF-8 text for the Latin letters our languages use: ASCII, Latin-1 and Latin
// Extended-A (č š ž ć đ ă â î, the cedilla forms ş ţ) and the comma-below ș ț. Other code
// points, and bytes that are not valid UTF-8, pass through unchanged.
class TextCase {
  public:
    static std::string ToUpper(std::string_view text);
    static char32_t ToUpper(char32_t c);
};

}  // namespace Localization
