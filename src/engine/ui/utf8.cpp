/*
 * Converts between UTF-8 bytes and code points. Decode is the one place that judges validity; the
 * other readers step through text by the length it reports and treat a result of 0 as a single bad
 * byte, so they move forward on malformed input too. Append is the encoding side.
 */
#include "engine/ui/utf8.hpp"

namespace Platform {

// Requires i < s.size(), since the lead byte is read before the bounds test.
size_t Utf8::Decode(std::string_view s, size_t i, char32_t& out) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const size_t n = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    // The shift keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point for each length, indexed by n. C0 80 decodes to 0, which is below 0x80,
    // so it is rejected as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return n;
}

// Does not check c: a surrogate would come out as three bytes that Decode rejects.
void Utf8::Append(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

size_t Utf8::SequenceLength(std::string_view s, size_t i) {
    char32_t ignored = 0;
    return Decode(s, i, ignored);
}

size_t Utf8::Length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        size_t n = SequenceLength(s, i);
        i += n ? n : 1;
    }
    return count;
}

std::string Utf8::Truncate(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t c = 0; c < count && i < s.size(); ++c) {
        size_t n = SequenceLength(s, i);
        i += n ? n : 1;
    }
    return std::string(s.substr(0, i));
}

void Utf8::PopBack(std::string& s) {
    if (s.empty())
        return;
    // Step back over continuation bytes to the start of the last sequence.
    size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 &&
           s.size() - start < 4) {
        --start;
    }
    // If the sequence found does not end exactly at the end of the text, only the last byte goes:
    // "a" followed by a stray 0x80 loses just the 0x80.
    if (SequenceLength(s, start) != s.size() - start)
        start = s.size() - 1;
    s.erase(start);
}

std::string Utf8::Clean(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        unsigned char b = static_cast<unsigned char>(s[i]);
        // Tabs and line breaks count as control characters here. The second case is U+0080 to
        // U+009F, encoded as C2 80 to C2 9F.
        bool control = (n == 1 && (b < 0x20 || b == 0x7F)) ||
                       (n == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0);
        if (!control)
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace Platform
