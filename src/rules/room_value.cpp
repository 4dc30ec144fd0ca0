/*
 * Reads typed values and card piles out of a room's properties and turns piles back into lists of
 * card names. The plain readers answer a missing key or a value of another kind with a fallback,
 * while the card readers report bad data as RoomError. Card order is kept in both directions.
 */
#include "rules/room_value.hpp"

#include <array>

namespace Rules {

int IntOr(const RoomProperties& room, const std::string& key, int fallback) {
    auto it = room.find(key);
    if (it == room.end())
        return fallback;
    // The kinds are not converted into each other: a flag stored under this key gives the
    // fallback, not 0 or 1.
    if (const auto* value = std::get_if<std::int32_t>(&it->second))
        return *value;
    return fallback;
}

bool BoolOr(const RoomProperties& room, const std::string& key, bool fallback) {
    auto it = room.find(key);
    if (it == room.end())
        return fallback;
    if (const auto* value = std::get_if<bool>(&it->second))
        return *value;
    return fallback;
}

std::string TextOr(const RoomProperties& room, const std::string& key) {
    auto it = room.find(key);
    if (it == room.end())
        return {};
    if (const auto* value = std::get_if<std::string>(&it->second))
        return *value;
    return {};
}

Pile PileAt(const RoomProperties& room, const std::string& key) {
    Pile pile;
    auto it = room.find(key);
    if (it == room.end() || std::holds_alternative<std::monostate>(it->second))
        return pile;
    const auto* names = std::get_if<std::vector<std::string>>(&it->second);
    if (names == nullptr)
        throw RoomError("\"" + key + "\" is not a list of card names");
    // Checked before the loop, so that it pushes at most Pile::kCapacity cards.
    if (names->size() > static_cast<std::size_t>(Pile::kCapacity))
        throw RoomError("\"" + key + "\" holds more than one deck");
    // Rethrown as RoomError with the key in front, so a caller handles one exception type and sees
    // which property was malformed.
    try {
        for (const std::string& name : *names)
            pile.PushBack(ParseCard(name));
    } catch (const Cards::CardNameError& e) {
        throw RoomError("\"" + key + "\": " + e.what());
    }
    return pile;
}

Card CardAt(const RoomProperties& room, const std::string& key) {
    auto it = room.find(key);
    const auto* name = it == room.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (name == nullptr)
        throw RoomError("\"" + key + "\" names no card");
    try {
        return ParseCard(*name);
    } catch (const Cards::CardNameError& e) {
        throw RoomError("\"" + key + "\": " + e.what());
    }
}

RoomValue PileValue(const Pile& pile) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(pile.Size()));
    for (Card card : pile)
        names.push_back(CardName(card));
    return names;
}

void RequireEachCardOnce(std::initializer_list<const Pile*> piles) {
    std::array<bool, kFullDeck> seen{};
    for (const Pile* pile : piles)
        for (Card card : *pile) {
            // One table serves all the piles, so a repeat within a pile and a repeat across two
            // piles are both caught. The card's own number is the index.
            if (seen[card])
                throw RoomError("card " + CardName(card) + " lies in the room twice");
            seen[card] = true;
        }
}

std::string HandKey(int seat) {
    return "Hand" + std::to_string(seat);
}

std::string PointsKey(int seat) {
    return "player" + std::to_string(seat) + "-Points";
}

}  // namespace Rules
