/*
 * Cuts a game's key-value state down to what one audience may see. SeatView picks a rule by the
 * key's name and tests card bits against the hidden mask only for keys no named rule has caught.
 * ViewDependsOnPiles sorts the names the same way, so a key that gets a new rule must get it in
 * both.
 */
#include "net/authority/seat_view.hpp"

#include <exception>
#include <optional>

#include "net/authority/authority_game.hpp"
#include "rules/card.hpp"

namespace Net::Authority {

namespace {

// "Hand0" .. "Hand3": the seat; otherwise nothing.
std::optional<int> HandSeat(std::string_view key) {
    if (key.size() == 5 && key.starts_with("Hand") && key[4] >= '0' && key[4] <= '3')
        return key[4] - '0';
    return std::nullopt;
}

// Piles whose every card lies face up on the table.
bool PublicPile(std::string_view key) {
    return key == "Board" || key == "Pile0" || key == "Pile1" || key.starts_with("Meld");
}

// The cards a value names, one bit each; nothing when it is no card or list of cards.
std::optional<std::uint64_t> CardBits(const Rules::RoomValue& value) {
    try {
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (text->empty())
                return std::nullopt;
            return std::uint64_t{1} << Rules::ParseCard(*text);
        }
        if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
            // Bits gather by OR, so a repeated card counts once: cards numbered 0 and 5 give 1 +
            // 32 = 33. An empty list gives 0, which is still a value and overlaps with nothing.
            std::uint64_t bits = 0;
            for (const std::string& name : *list)
                bits |= std::uint64_t{1} << Rules::ParseCard(name);
            return bits;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

int Count(const Rules::RoomValue& value) {
    const auto* list = std::get_if<std::vector<std::string>>(&value);
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

}  // namespace

Rules::RoomValue SeatView(int audience, std::string_view key, const Rules::RoomValue& value,
                          std::uint64_t hidden, bool over) {
    if (std::holds_alternative<std::monostate>(value))
        return value;
    if (key == "Deck")
        return Count(value);
    if (const auto seat = HandSeat(key))
        return *seat == audience ? value : Rules::RoomValue(Count(value));
    if (key == "seed")
        return over ? value : Rules::RoomValue();
    if (PublicPile(key))
        return value;
    // One hidden card blanks the whole list: with bits 33 and hidden 32 the overlap is 32, so the
    // audience gets nothing, not even the other card.
    if (const auto bits = CardBits(value); bits && (*bits & hidden) != 0)
        return Rules::RoomValue();
    return value;
}

bool ViewDependsOnPiles(std::string_view key, const Rules::RoomValue& value) {
    if (key == "seed")
        return true;
    if (key == "Deck" || HandSeat(key) || PublicPile(key))
        return false;
    return CardBits(value).has_value();
}

}  // namespace Net::Authority
