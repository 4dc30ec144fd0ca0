/*
 * Translates remote calls between structs and JSON. CallRequest::FromJson checks the request
 * against the limits, and the first check that fails decides the error code and text.
 * CallNotice::FromJson takes no limits and gives nothing when a field is missing or of the wrong
 * kind.
 */
#include "net/messages/call_messages.hpp"

#include <cstdint>

#include "net/messages/fields.hpp"
#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

Json CallRequest::ToJson() const {
    Json message = {{"v", Protocol::Version}, {"type", kType}, {"method", method}, {"args", args}};
    if (target) {
        message["target"] = *target;
    }
    return message;
}

Decoded<CallRequest> CallRequest::FromJson(const Json& message, const ServerLimits& limits) {
    const std::string* method = Fields::String(message, "method");
    if (method == nullptr || method->empty()) {
        return {ErrorCode::BadMessage, "method missing"};
    }
    if (method->size() > limits.maxKeyLength) {
        return {ErrorCode::KeyTooLong, "method name too long"};
    }
    CallRequest call;
    call.method = *method;
    // Absent args leave the default empty array, while null counts as present and is refused.
    if (auto field = message.find("args"); field != message.end()) {
        if (!field->is_array()) {
            return {ErrorCode::BadMessage, "args must be an array"};
        }
        // Counting comes first, so an overlong array is refused without checking its values.
        if (field->size() > limits.maxArrayLength) {
            return {ErrorCode::ArrayTooLong, "too many arguments"};
        }
        for (const auto& arg : *field) {
            if (ErrorCode code = Protocol::CheckValue(arg, limits); code != ErrorCode::None) {
                return {code, "bad argument"};
            }
        }
        call.args = *field;
    }
    // A null target counts as none. A string or 1.5 is present but gives no Int, so it is refused
    // instead of turning into a call without a target.
    if (Fields::Given(message, "target") != nullptr) {
        auto actor = Fields::Int(message, "target");
        // Tested in 64 bits, so the cast below cannot change the number: 4294967297 is refused and
        // does not become actor 1.
        if (!actor || *actor < 1 || *actor > INT32_MAX) {
            return {ErrorCode::NoSuchMember, "no such member"};
        }
        call.target = static_cast<int>(*actor);
    }
    return call;
}

Json CallNotice::ToJson() const {
    return {{"v", Protocol::Version},
            {"type", kType},
            {"sender", sender},
            {"method", method},
            {"args", args}};
}

std::optional<CallNotice> CallNotice::FromJson(const Json& message) {
    auto sender = Fields::Int(message, "sender");
    const std::string* method = Fields::String(message, "method");
    auto args = message.find("args");
    if (!sender || method == nullptr || args == message.end() || !args->is_array()) {
        return std::nullopt;
    }
    return CallNotice{static_cast<int>(*sender), *method, *args};
}

}  // namespace Net::Messages
