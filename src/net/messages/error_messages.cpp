/*
 * Writes and reads the server's refusals. Error names the refused request in its ref, while Failed
 * tells it by its own type. Codes travel as text, through ToString and ErrorCodeFromString.
 */
#include "net/messages/error_messages.hpp"

#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

Json Error::ToJson(ErrorCode code, std::string_view message, std::string_view ref) {
    // Field by field: cheaper than a list of pairs, and refusals come by the thousand.
    Json error = Json::object();
    error["v"] = Protocol::Version;
    error["type"] = kType;
    error["code"] = ToString(code);
    error["message"] = message;
    // FromJson reads a missing ref back as an empty one, so leaving it out loses nothing.
    if (!ref.empty()) {
        error["ref"] = ref;
    }
    return error;
}

std::optional<Error> Error::FromJson(const Json& message) {
    // A missing field becomes an empty string, so the result always holds an Error.
    return Error{ErrorCodeFromString(message.value("code", "")), message.value("message", ""),
                 message.value("ref", "")};
}

Json Failed::ToJson() const {
    return {
        {"v", Protocol::Version}, {"type", type}, {"code", ToString(code)}, {"message", message}};
}

bool Failed::IsFailure(const std::string& type) {
    return type == kCreateFailed || type == kJoinFailed || type == kJoinRandomFailed;
}

std::optional<Failed> Failed::FromJson(const Json& message) {
    Failed failed;
    failed.type = message.value("type", "");
    // A message of another type gives nothing, before its code or text is read.
    if (!IsFailure(failed.type)) {
        return std::nullopt;
    }
    failed.code = ErrorCodeFromString(message.value("code", ""));
    failed.message = message.value("message", "");
    return failed;
}

}  // namespace Net::Messages
