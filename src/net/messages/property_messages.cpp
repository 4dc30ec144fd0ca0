/*
 * Encodes property writes and their notices, and decodes a write into views that can be copied
 * straight into the notice text. PropertyWriteReader checks the JSON, keeps each key and encoded
 * value in its own strings and hands out spans over them, which the next Read overwrites.
 * Props::Append builds the notice by joining text, without making a JSON document. Its pieces must
 * follow in order: the head, one props object, then the closing brace.
 */
#include "net/messages/property_messages.hpp"

#include <charconv>

#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

namespace {

// Writes the decimal digits without a locale or a temporary string. A 32-bit int needs at most 11
// characters ("-2147483648"), so 16 are enough; to_chars adds no terminator, hence the append up
// to end.
void AppendNumber(std::string& out, int number) {
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end);
}

// The key quoted as the JSON encoder quotes it, and the colon; most keys need no escape.
void AppendKey(std::string& out, std::string_view key, bool plain) {
    // With plain set the loop runs over an empty view, so the scan is skipped and the key goes out
    // as it is; the caller must be sure of it. Otherwise the first quote, backslash or control
    // character hands the whole key to the encoder: a"b becomes "a\"b":.
    for (const char c : plain ? std::string_view() : key) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            out += Json(key).dump();
            out += ':';
            return;
        }
    }
    out += '"';
    out += key;
    out += "\":";
}

// Leaves the object open right after "props":, so the caller must add one JSON value and the final
// brace.
void AppendHead(std::string& out, int actor) {
    out += R"({"v":)";
    AppendNumber(out, Protocol::Version);
    out += R"(,"type":"props","actor":)";
    AppendNumber(out, actor);
    out += R"(,"props":)";
}

}  // namespace

Json SetProps::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"props", Protocol::ToJson(props)}};
}

Json CasProps::ToJson() const {
    return {{"v", Protocol::Version},
            {"type", kType},
            {"props", Protocol::ToJson(props)},
            {"expected", Protocol::ToJson(expected)}};
}

Json PropsAck::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}};
}

// Checks everything before touching the stored entries, so a refused message leaves the previous
// result as it was. Props are judged before expected, which decides the error reported when both
// are bad.
Decoded<PropertyWrite> PropertyWriteReader::Read(const Json& message, bool compareAndSet,
                                                 const ServerLimits& limits) {
    auto properties = message.find("props");
    if (properties == message.end()) {
        return {ErrorCode::BadMessage, "props missing"};
    }
    if (ErrorCode code = Protocol::CheckProperties(*properties, limits); code != ErrorCode::None) {
        return {code, "bad properties"};
    }
    auto expected = message.end();
    if (compareAndSet) {
        expected = message.find("expected");
        if (expected == message.end()) {
            return {ErrorCode::BadMessage, "expected missing"};
        }
        if (ErrorCode code = Protocol::CheckProperties(*expected, limits);
            code != ErrorCode::None) {
            return {code, "bad expected properties"};
        }
    }
    _keys.clear();
    _texts.clear();
    _props.clear();
    _expected.clear();
    // The views point into these, so they never grow while they are taken.
    const std::size_t count = properties->size() + (compareAndSet ? expected->size() : 0);
    // Short strings keep their characters inside the string object, so a reallocation would move
    // them and leave the views dangling. The count is exact: 3 props and 2 expected entries give 5
    // keys and 5 texts.
    _keys.reserve(count);
    _texts.reserve(count);
    Collect(*properties, _props);
    if (compareAndSet) {
        Collect(*expected, _expected);
    }
    // The spans point into this reader's own vectors. plainKeys stays false because the keys were
    // not scanned for escapes here.
    return PropertyWrite{compareAndSet, _props, _expected};
}

// Needs room reserved in _keys and _texts by Read. The JSON object iterates in key order, which
// gives the entries the order PropertyWrite promises.
void PropertyWriteReader::Collect(const Json& properties, std::vector<WriteEntry>& entries) {
    entries.reserve(properties.size());
    for (const auto& [key, value] : properties.items()) {
        entries.push_back({_keys.emplace_back(key), _texts.emplace_back(value.dump())});
    }
}

Json Props::ToJson() const {
    return {{"v", Protocol::Version},
            {"type", kType},
            {"actor", actor},
            {"props", Protocol::ToJson(props)}};
}

std::optional<Props> Props::FromJson(const Json& message) {
    auto props = message.find("props");
    if (props == message.end() || !props->is_object()) {
        return std::nullopt;
    }
    Props notice;
    // A missing actor reads as 0, the number for the server's own writes.
    notice.actor = message.value("actor", 0);
    notice.props = Protocol::PropertiesFromJson(*props);
    return notice;
}

void Props::Append(std::string& out, int actor, std::span<const WriteEntry> entries,
                   bool plainKeys) {
    AppendHead(out, actor);
    AppendObject(out, entries, plainKeys);
    out += '}';
}

// Each entry's text is already encoded JSON and is copied unchanged, so entries a=1 and b="x" give
// {"a":1,"b":"x"}, and no entries give {}.
void Props::AppendObject(std::string& out, std::span<const WriteEntry> entries, bool plainKeys) {
    out += '{';
    bool first = true;
    for (const WriteEntry& entry : entries) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendKey(out, entry.key, plainKeys);
        out += entry.text;
    }
    out += '}';
}

// Here props must already be the text of a complete JSON object; it is inserted without a check or
// escaping.
void Props::Append(std::string& out, int actor, std::string_view props) {
    AppendHead(out, actor);
    out += props;
    out += '}';
}

}  // namespace Net::Messages
