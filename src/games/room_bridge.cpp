/*
 * Converts room values between the network's type and the rules core's, singly or as a whole set.
 * Reading leaves the network's set as it was, while a write for the room is taken by value and
 * moved over piece by piece.
 */
#include "games/room_bridge.hpp"

#include <type_traits>
#include <utility>
#include <variant>

namespace Games {

Rules::RoomValue ToRules(const Net::Value& value) {
    switch (value.Kind()) {
        case Net::ValueKind::Int:
            return value.AsInt();
        case Net::ValueKind::Bool:
            return value.AsBool();
        case Net::ValueKind::String:
            return value.AsString();
        case Net::ValueKind::StringArray:
            return value.AsStrings();
        case Net::ValueKind::Nothing:
            break;
    }
    // Nothing ends here, as the empty alternative of the variant.
    return std::monostate{};
}

Rules::RoomProperties ToRules(const Net::PropertySet& properties) {
    Rules::RoomProperties room;
    for (const auto& [key, value] : properties)
        room.emplace(key, ToRules(value));
    return room;
}

Net::Value ToNet(Rules::RoomValue value) {
    return std::visit(
        [](auto& v) -> Net::Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return Net::Value();
            else
                return Net::Value(std::move(v));
        },
        value);
}

Net::PropertySet ToNet(Rules::RoomProperties properties) {
    Net::PropertySet set;
    // Keys are const inside the container; extracting the node is what lets a key be moved instead
    // of copied.
    while (!properties.empty()) {
        auto node = properties.extract(properties.begin());
        set.emplace_hint(set.end(), std::move(node.key()), ToNet(std::move(node.mapped())));
    }
    return set;
}

}  // namespace Games
