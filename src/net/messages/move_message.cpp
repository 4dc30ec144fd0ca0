/*
 * Turns a player's move into JSON and back. Writing leaves out the optional parts that are not
 * set, and reading takes an absent or null optional part as not set, so the two directions agree.
 * Reading is all or nothing: one part of the wrong type refuses the whole move. Whether the kind
 * is known, or has the parts it needs, is not checked here.
 */
#include "net/messages/move_message.hpp"

#include <limits>

namespace Net::Messages {

namespace {

// Narrows a JSON integer to int, or gives nothing; 3000000000 is refused rather than cut down to
// another number, and 2.0 is refused because it is stored as a float.
std::optional<int> SmallInt(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

nlohmann::json MoveMessage::ToJson() const {
    nlohmann::json message = {{"v", 2}, {"type", kType}, {"step", step}, {"kind", kind}};
    if (card)
        message["card"] = *card;
    if (suit)
        message["suit"] = *suit;
    if (!cards.empty())
        message["cards"] = cards;
    if (meld)
        message["meld"] = *meld;
    if (from)
        message["from"] = *from;
    return message;
}

std::optional<MoveMessage> MoveMessage::FromJson(const nlohmann::json& message) {
    MoveMessage move;
    auto step = message.find("step");
    auto kind = message.find("kind");
    if (step == message.end() || kind == message.end() || !kind->is_string())
        return std::nullopt;
    const auto stepValue = SmallInt(*step);
    if (!stepValue)
        return std::nullopt;
    move.step = *stepValue;
    move.kind = kind->get<std::string>();
    // Pairing each name with a pointer to its member lets fields of one type share the same
    // checks.
    for (const auto& [name, target] :
         {std::pair{"suit", &move.suit}, std::pair{"meld", &move.meld}}) {
        if (auto field = message.find(name); field != message.end() && !field->is_null()) {
            *target = SmallInt(*field);
            // The field was given, so an empty result means a bad value, not an absent one.
            if (!*target)
                return std::nullopt;
        }
    }
    for (const auto& [name, target] :
         {std::pair{"card", &move.card}, std::pair{"from", &move.from}}) {
        if (auto field = message.find(name); field != message.end() && !field->is_null()) {
            if (!field->is_string())
                return std::nullopt;
            *target = field->get<std::string>();
        }
    }
    if (auto field = message.find("cards"); field != message.end() && !field->is_null()) {
        if (!field->is_array())
            return std::nullopt;
        for (const auto& card : *field) {
            if (!card.is_string())
                return std::nullopt;
            move.cards.push_back(card.get<std::string>());
        }
    }
    return move;
}

}  // namespace Net::Messages
