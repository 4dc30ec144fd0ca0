/*
 * Names the value kinds and gives typed access to a Value, throwing an error that names both kinds
 * on a mismatch.
 */
#include "net/value.hpp"

namespace Net {

std::string_view ToString(ValueKind kind) {
    switch (kind) {
        case ValueKind::Nothing:
            return "nothing";
        case ValueKind::Int:
            return "integer";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::String:
            return "string";
        case ValueKind::StringArray:
            return "string array";
    }
    // Reached only by a number outside the enum.
    return "unknown";
}

namespace {

template <typename T>
const T& Get(const auto& data, ValueKind wanted, ValueKind held) {
    // The reference points into the variant, so it must not outlive the Value or a change of it.
    if (const T* value = std::get_if<T>(&data)) {
        return *value;
    }
    throw ValueKindError("value is " + std::string(ToString(held)) + ", read as " +
                         std::string(ToString(wanted)));
}

}  // namespace

std::int32_t Value::AsInt() const {
    // Kind() is the variant's index, so the enum's order must match the variant's alternatives.
    return Get<std::int32_t>(_data, ValueKind::Int, Kind());
}
bool Value::AsBool() const {
    return Get<bool>(_data, ValueKind::Bool, Kind());
}
const std::string& Value::AsString() const {
    return Get<std::string>(_data, ValueKind::String, Kind());
}
const Value::Strings& Value::AsStrings() const {
    return Get<Strings>(_data, ValueKind::StringArray, Kind());
}

}  // namespace Net
