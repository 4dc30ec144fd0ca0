/*
 * Translates the messages about a room's members, its master and its flags between structs and
 * JSON. The requests, SetMaster and SetRoom, answer bad input with an error code; the notices give
 * nothing. FromJson does not look at the type field, so the caller has to pick the right struct
 * first.
 */
#include "net/messages/member_messages.hpp"

#include <cstdint>
#include <limits>

#include "net/messages/fields.hpp"
#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

namespace {

// Keeps a number outside the range of int from being cut by the cast: 4294967297 would become 1.
// Zero and negative numbers pass, so a caller that needs 1 or more tests that itself.
std::optional<int> Actor(const Json& message, const char* key) {
    auto actor = Fields::Int(message, key);
    if (!actor || *actor < std::numeric_limits<int>::min() ||
        *actor > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*actor);
}

}  // namespace

Json MemberJoined::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"actor", actor}, {"nick", nick}};
}

std::optional<MemberJoined> MemberJoined::FromJson(const Json& message) {
    auto actor = Actor(message, "actor");
    const std::string* nick = Fields::String(message, "nick");
    if (!actor || nick == nullptr) {
        return std::nullopt;
    }
    return MemberJoined{*actor, *nick};
}

Json MemberLeft::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"actor", actor}};
}

std::optional<MemberLeft> MemberLeft::FromJson(const Json& message) {
    auto actor = Actor(message, "actor");
    if (!actor) {
        return std::nullopt;
    }
    return MemberLeft{*actor};
}

Json Master::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"actor", actor}};
}

std::optional<Master> Master::FromJson(const Json& message) {
    auto actor = Actor(message, "actor");
    if (!actor) {
        return std::nullopt;
    }
    return Master{*actor};
}

Json SetMaster::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"actor", actor}};
}

Decoded<SetMaster> SetMaster::FromJson(const Json& message) {
    auto actor = Actor(message, "actor");
    // A missing, non-integer, too large or non-positive actor all get the same answer.
    if (!actor || *actor < 1) {
        return {ErrorCode::NoSuchMember, "no such member"};
    }
    return SetMaster{*actor};
}

Json SetRoom::ToJson() const {
    Json message = {{"v", Protocol::Version}, {"type", kType}};
    // An unset flag is left out, not written as false, so the reader can tell the two apart.
    if (visible) {
        message["visible"] = *visible;
    }
    if (open) {
        message["open"] = *open;
    }
    return message;
}

Decoded<SetRoom> SetRoom::FromJson(const Json& message) {
    SetRoom set;
    // Each pair ties a field name to the optional it fills. The pairs are copied, but their
    // pointers still lead into set. A null flag is refused, an absent one stays empty, and a
    // message with neither flag is accepted.
    for (auto [flag, target] : {std::pair{"visible", &set.visible}, std::pair{"open", &set.open}}) {
        if (auto field = message.find(flag); field != message.end()) {
            if (!field->is_boolean()) {
                return {ErrorCode::BadMessage, std::string(flag) + " must be a bool"};
            }
            *target = field->get<bool>();
        }
    }
    return set;
}

Json RoomChanged::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"visible", visible}, {"open", open}};
}

std::optional<RoomChanged> RoomChanged::FromJson(const Json& message) {
    auto visible = Fields::Bool(message, "visible");
    auto open = Fields::Bool(message, "open");
    // Both flags are required, unlike in SetRoom, so a notice with only one of them gives nothing.
    if (!visible || !open) {
        return std::nullopt;
    }
    return RoomChanged{*visible, *open};
}

}  // namespace Net::Messages
