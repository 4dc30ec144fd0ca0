#include "net/write_parser.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Net {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

// Bytes of the well-formed UTF-8 sequence that starts at a byte of 0x80 or more; 0 when the
// sequence is malformed, overlong, a surrogate or beyond U+10FFFF, as the JSON reader refuses.
// Kept out of line so that the plain loop in String stays small.
[[gnu::noinline]] std::size_t Utf8Length(const char* at, const char* end) {
    auto byte = [&](std::size_t i) -> unsigned {
        return at + i < end ? static_cast<unsigned char>(at[i]) : 0u;
    };
    const unsigned lead = byte(0);
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool WriteParser::Parse(std::string_view message) {
    _at = message.data();
    _end = _at + message.size();
    _props.clear();
    _expected.clear();
    _canonical.clear();
    // Arrays rewritten without spaces are never longer than the message: views stay put.
    _canonical.reserve(message.size());
    bool version = false;
    bool type = false;
    bool props = false;
    bool expected = false;
    if (!Consume('{')) {
        return false;
    }
    for (;;) {
        std::string_view key;
        SkipSpace();
        if (!String(key) || !Consume(':')) {
            return false;
        }
        SkipSpace();
        if (key == "v") {
            std::string_view number;
            if (version || !Integer(number) || number != "1") {
                return false;
            }
            version = true;
        } else if (key == "type") {
            std::string_view name;
            if (type || !String(name)) {
                return false;
            }
            if (name == "casProps") {
                _compareAndSet = true;
            } else if (name == "setProps") {
                _compareAndSet = false;
            } else {
                return false;
            }
            type = true;
        } else if (key == "props") {
            if (props || !PropertySet(_props)) {
                return false;
            }
            props = true;
        } else if (key == "expected") {
            if (expected || !PropertySet(_expected)) {
                return false;
            }
            expected = true;
        } else if (!Ignored()) {
            return false;
        }
        if (Consume(',')) {
            continue;
        }
        if (Consume('}')) {
            break;
        }
        return false;
    }
    SkipSpace();
    return _at == _end && version && type && props && (expected || !_compareAndSet);
}

void WriteParser::AppendProps(std::string& out) const {
    Messages::Props::AppendObject(out, _props, true);
}

bool WriteParser::SkipSpace() {
    while (_at != _end && IsSpace(*_at)) {
        ++_at;
    }
    return _at != _end;
}

bool WriteParser::Consume(char c) {
    if (SkipSpace() && *_at == c) {
        ++_at;
        return true;
    }
    return false;
}

// A string with no escapes and no control characters; `content` is what lies between the quotes.
bool WriteParser::String(std::string_view& content) {
    if (_at == _end || *_at != '"') {
        return false;
    }
    // A local cursor: the loop then keeps it in a register.
    const char* const begin = _at + 1;
    const char* at = begin;
    for (;;) {
        while (at != _end && kPlain[static_cast<unsigned char>(*at)]) {
            ++at;
        }
        if (at == _end) {
            return false;
        }
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"') {
            content = {begin, static_cast<std::size_t>(at - begin)};
            _at = at + 1;
            return true;
        }
        if (c < 0x80) {
            return false;  // a backslash or a control character
        }
        const std::size_t length = Utf8Length(at, _end);
        if (length == 0) {
            return false;
        }
        at += length;
    }
}

// A 32-bit integer written the way the encoder writes it (so no "-0").
bool WriteParser::Integer(std::string_view& text) {
    const char* begin = _at;
    const bool negative = _at != _end && *_at == '-';
    if (negative) {
        ++_at;
    }
    if (_at == _end || !IsDigit(*_at)) {
        return false;
    }
    std::int64_t value = 0;
    if (*_at == '0') {
        ++_at;
        if (negative) {
            return false;
        }
    } else {
        while (_at != _end && IsDigit(*_at)) {
            value = value * 10 + (*_at - '0');
            if (value > std::int64_t{INT32_MAX} + 1) {
                return false;
            }
            ++_at;
        }
    }
    if (_at != _end && (IsDigit(*_at) || *_at == '.' || *_at == 'e' || *_at == 'E')) {
        return false;
    }
    if (!negative && value > INT32_MAX) {
        return false;
    }
    text = {begin, static_cast<std::size_t>(_at - begin)};
    return true;
}

bool WriteParser::Literal(std::string_view word, std::string_view& text) {
    if (static_cast<std::size_t>(_end - _at) < word.size() ||
        std::string_view(_at, word.size()) != word) {
        return false;
    }
    text = {_at, word.size()};
    _at += word.size();
    return true;
}

bool WriteParser::StringArray(std::string_view& text) {
    const char* begin = _at++;
    std::size_t count = 0;
    std::size_t compactSize = 2;
    if (Consume(']')) {
        compactSize = 2;
    } else {
        for (;;) {
            std::string_view element;
            SkipSpace();
            if (!String(element) || element.size() > _limits.maxStringLength ||
                ++count > _limits.maxArrayLength) {
                return false;
            }
            compactSize += element.size() + (count > 1 ? 3 : 2);
            if (_at != _end && *_at == ',' && _at + 1 != _end && _at[1] == '"') {
                ++_at;  // the usual "a","b": no spaces to skip
                continue;
            }
            if (Consume(',')) {
                continue;
            }
            if (Consume(']')) {
                break;
            }
            return false;
        }
    }
    const auto size = static_cast<std::size_t>(_at - begin);
    if (size == compactSize) {
        text = {begin, size};
        return true;
    }
    // Spaces between the elements: write the array again without them. Strings hold no escaped
    // quote, so each one ends at the next quote.
    const std::size_t start = _canonical.size();
    for (const char* p = begin; p != _at;) {
        if (*p == '"') {
            const char* close = std::find(p + 1, _at, '"');
            _canonical.append(p, close + 1);
            p = close + 1;
        } else if (IsSpace(*p)) {
            ++p;
        } else {
            _canonical += *p++;
        }
    }
    text = {_canonical.data() + start, _canonical.size() - start};
    return true;
}

bool WriteParser::Value(std::string_view& text) {
    if (_at == _end) {
        return false;
    }
    switch (*_at) {
        case '"': {
            const char* begin = _at;
            std::string_view content;
            if (!String(content) || content.size() > _limits.maxStringLength) {
                return false;
            }
            text = {begin, static_cast<std::size_t>(_at - begin)};
            return true;
        }
        case '[':
            return StringArray(text);
        case 't':
            return Literal("true", text);
        case 'f':
            return Literal("false", text);
        case 'n':
            return Literal("null", text);
        default:
            return Integer(text);
    }
}

// An object of keys (non-empty, within the key limit) to property values, sorted by key.
bool WriteParser::PropertySet(std::vector<Entry>& entries) {
    entries.clear();
    if (_at == _end || *_at != '{') {
        return false;
    }
    ++_at;
    if (!Consume('}')) {
        for (;;) {
            Entry entry;
            SkipSpace();
            if (!String(entry.key) || entry.key.empty() ||
                entry.key.size() > _limits.maxKeyLength || !Consume(':')) {
                return false;
            }
            SkipSpace();
            if (!Value(entry.text)) {
                return false;
            }
            entries.push_back(entry);
            if (Consume(',')) {
                continue;
            }
            if (Consume('}')) {
                break;
            }
            return false;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return std::adjacent_find(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
               return a.key == b.key;
           }) == entries.end();
}

// A field the hot messages do not use: any value of the common form.
bool WriteParser::Ignored() {
    if (_at != _end && *_at == '{') {
        return PropertySet(_scratch);
    }
    std::string_view text;
    return Value(text);
}

}  // namespace Net
