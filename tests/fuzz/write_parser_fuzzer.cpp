// Whatever the fast write reader accepts must be a message the JSON library reads the same way:
// a version 1 setProps or casProps whose property sets hold the same keys in the same order with
// the values the encoder would write, within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "net/protocol.hpp"
#include "net/write_parser.hpp"

namespace {

using Json = nlohmann::json;

Net::ServerLimits Limits() {
    Net::ServerLimits limits;
    limits.maxKeyLength = 8;
    limits.maxStringLength = 12;
    limits.maxArrayLength = 3;
    return limits;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void SameSet(std::span<const Net::WriteParser::Entry> entries, const Json& set) {
    Require(set.is_object());
    Require(entries.size() == set.size());
    std::size_t i = 0;
    for (const auto& [key, value] : set.items()) {
        Require(entries[i].key == key);
        Require(entries[i].text == value.dump());
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Net::ServerLimits limits = Limits();
    static Net::WriteParser parser(limits);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!parser.Parse(text)) {
        return 0;
    }
    const Json message = Json::parse(text, nullptr, false);
    Require(!message.is_discarded() && message.is_object());
    Require(message.value("v", Json()) == 1);
    const std::string type = message.value("type", "");
    Require(type == (parser.CompareAndSet() ? "casProps" : "setProps"));
    const Json& props = message.at("props");
    Require(Net::Protocol::CheckProperties(props, limits) == Net::ErrorCode::None);
    SameSet(parser.Props(), props);
    if (parser.CompareAndSet()) {
        const Json& expected = message.at("expected");
        Require(Net::Protocol::CheckProperties(expected, limits) == Net::ErrorCode::None);
        SameSet(parser.Expected(), expected);
    }
    std::string appended;
    parser.AppendProps(appended);
    Require(appended == props.dump());
    return 0;
}
