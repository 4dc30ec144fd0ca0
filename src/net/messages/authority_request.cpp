/*
 * Converts the authority object to and from JSON, refusing a malformed one as a whole.
 */
#include "net/messages/authority_request.hpp"

namespace Net::Messages {

nlohmann::json AuthorityRequest::ToJson() const {
    return {{"game", game}, {"speed", speed}};
}

std::optional<AuthorityRequest> AuthorityRequest::FromJson(const nlohmann::json& field) {
    if (!field.is_object())
        return std::nullopt;
    auto game = field.find("game");
    if (game == field.end() || !game->is_string())
        return std::nullopt;
    AuthorityRequest request;
    request.game = game->get<std::string>();
    // A missing speed keeps the default 0, but null or 1.0 is refused.
    if (auto speed = field.find("speed"); speed != field.end()) {
        // Compared in 64 bits before narrowing, so 4294967297 is not cut to 1.
        if (!speed->is_number_integer() ||
            (speed->get<std::int64_t>() != 0 && speed->get<std::int64_t>() != 1))
            return std::nullopt;
        request.speed = speed->get<int>();
    }
    return request;
}

}  // namespace Net::Messages
