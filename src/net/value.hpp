#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/value_kind_error.hpp"

namespace Net {

enum class ValueKind { Nothing, Int, Bool, String, StringArray };

std::string_view ToString(ValueKind kind);

// One room property value. Nothing means "no value": written, it removes the key.
class Value {
  public:
    using Strings = std::vector<std::string>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::int32_t value) : _data(value) {}
    Value(bool value) : _data(value) {}
    Value(std::string value) : _data(std::move(value)) {}
    Value(const char* value) : _data(std::string(value)) {}
    Value(Strings value) : _data(std::move(value)) {}

    ValueKind Kind() const { return static_cast<ValueKind>(_data.index()); }
    bool IsNothing() const { return Kind() == ValueKind::Nothing; }

    // Each throws ValueKindError when the value holds another kind.
    std::int32_t AsInt() const;
    bool AsBool() const;
    const std::string& AsString() const;
    const Strings& AsStrings() const;

    friend bool operator==(const Value&, const Value&) = default;

  private:
    std::variant<std::monostate, std::int32_t, bool, std::string, Strings> _data;
};

}  // namespace Net
