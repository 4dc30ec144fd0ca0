/*
 * Writes and reads the server's refusal of a move. The code travels as its text name, and reading
 * needs both code and step, while the message text may be missing.
 */
#include "net/messages/move_refused_message.hpp"

namespace Net::Messages {

nlohmann::json MoveRefusedMessage::ToJson() const {
    return {
        {"v", 2}, {"type", kType}, {"code", ToString(code)}, {"step", step}, {"message", message}};
}

std::optional<MoveRefusedMessage> MoveRefusedMessage::FromJson(const nlohmann::json& message) {
    auto code = message.find("code");
    auto step = message.find("step");
    if (code == message.end() || !code->is_string() || step == message.end() ||
        !step->is_number_integer())
        return std::nullopt;
    MoveRefusedMessage refused;
    refused.code = ErrorCodeFromString(code->get<std::string>());
    refused.step = step->get<int>();
    // A missing or non-string text leaves the message empty; the refusal still counts without it.
    if (auto text = message.find("message"); text != message.end() && text->is_string())
        refused.message = text->get<std::string>();
    return refused;
}

}  // namespace Net::Messages
