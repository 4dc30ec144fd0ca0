#include "ui/name_filter.hpp"

#include <locale.h>
#include <wctype.h>

#include "engine/ui/utf8.hpp"

namespace UI {

namespace {

// The C library's Unicode case tables, through a locale object of its own: the process-wide
// locale stays untouched. Made once and never changed; null where the C library lacks it.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t LowerCodePoint(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    locale_t locale = UnicodeLocale();
    if (locale == static_cast<locale_t>(0))
        return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

}  // namespace

std::string NameFilter::Lower(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = Platform::Utf8::Decode(text, i, c);
        if (length == 0) {
            lower += text[i++];
            continue;
        }
        Platform::Utf8::Append(LowerCodePoint(c), lower);
        i += length;
    }
    return lower;
}

bool NameFilter::Matches(std::string_view name, std::string_view filter) {
    if (filter.empty())
        return true;
    return Lower(name).find(Lower(filter)) != std::string::npos;
}

}  // namespace UI
