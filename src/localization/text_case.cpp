#include "localization/text_case.hpp"

#include "engine/ui/utf8.hpp"

namespace Localization {

char32_t TextCase::ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    // Latin-1: à..þ except ÷; ÿ goes up to Extended-A.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)  // dotless i
        return U'I';
    // Latin Extended-A pairs capital/small, in two runs with opposite parity.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c == 0x17F)  // long s
        return U'S';
    // Romanian comma-below ș ț.
    if (c == 0x219 || c == 0x21B)
        return c - 1;
    return c;
}

std::string TextCase::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        std::size_t length = Platform::Utf8::Decode(text, i, c);
        if (length == 0) {
            out += text[i];
            ++i;
            continue;
        }
        Platform::Utf8::Append(ToUpper(c), out);
        i += length;
    }
    return out;
}

}  // namespace Localization
