#include "net/authority/seat_player.hpp"

#include <exception>
#include <set>
#include <string>

#include "net/authority/game_moves.hpp"
#include "rules/games.hpp"

namespace Net::Authority {

namespace {

bool PublicPile(std::string_view key) {
    return key == "Board" || key == "Pile0" || key == "Pile1" || key.starts_with("Meld");
}

// The view with the unseen cards of the game's deck dealt, in deck order, to every hidden
// pile (a count where the seat sees no cards). Nothing when the counts do not fit.
template <class G>
std::optional<Rules::RoomProperties> Whole(const Rules::RoomProperties& view, int seat) {
    Rules::RoomProperties room = view;
    static const auto deck = std::get<std::vector<std::string>>(G::InitialRoom().at("Deck"));
    std::set<std::string> seen;
    const std::string ownHand = Rules::HandKey(seat);
    for (const auto& [key, value] : room)
        if (key == ownHand || PublicPile(key))
            if (const auto* cards = std::get_if<std::vector<std::string>>(&value))
                seen.insert(cards->begin(), cards->end());
    // One iterator serves all hidden piles, so no card is dealt twice. With a deck of A, B, C, D
    // and B seen, a hidden hand of 2 gets A and C, and a deck count of 1 gets D. Cards left over
    // are fine; only running short gives nothing.
    auto next = deck.begin();
    for (auto& [key, value] : room) {
        const auto* count = std::get_if<std::int32_t>(&value);
        // Piles that already list their cards, and the seat's own hand, stay as they are.
        if (count == nullptr || (key != "Deck" && !(key.starts_with("Hand") && key != ownHand)))
            continue;
        std::vector<std::string> cards;
        while (static_cast<int>(cards.size()) < *count) {
            while (next != deck.end() && seen.contains(*next))
                ++next;
            if (next == deck.end())
                return std::nullopt;
            cards.push_back(*next++);
        }
        // `count` points into `value`, so it must not be read after this assignment.
        value = std::move(cards);
    }
    return room;
}

template <class G>
std::optional<Messages::MoveMessage> MoveOf(int players, int seat,
                                            const Rules::RoomProperties& view, std::int32_t seed) {
    try {
        const auto room = Whole<G>(view, seat);
        if (!room)
            return std::nullopt;
        const auto position = G::FromRoom(*room, players);
        // The bot is asked only when a decision is due and it is this seat's.
        if (!G::Decides(position) || position.current != seat)
            return std::nullopt;
        Rules::BotContext bots(seed);
        // The message is written from the filled-in position, which supplies the step and, for
        // Remi, the piles that a taken card is compared with.
        return GameMoves<G>::Write(G::Bot(position, bots), position);
    } catch (const std::exception&) {
        // A view the rules reject by throwing ends as no move, so the caller sees one kind of
        // failure.
        return std::nullopt;
    }
}

}  // namespace

std::optional<Messages::MoveMessage> SeatMove(std::string_view game, int players, int seat,
                                              const Rules::RoomProperties& view,
                                              std::int32_t seed) {
    if (game == Rules::CrazyEightsGame::kCode)
        return MoveOf<Rules::CrazyEightsGame>(players, seat, view, seed);
    if (game == Rules::MaumauGame::kCode)
        return MoveOf<Rules::MaumauGame>(players, seat, view, seed);
    if (game == Rules::SevensGame::kCode)
        return MoveOf<Rules::SevensGame>(players, seat, view, seed);
    if (game == Rules::TablanetGame::kCode)
        return MoveOf<Rules::TablanetGame>(players, seat, view, seed);
    if (game == Rules::RemiGame::kCode)
        return MoveOf<Rules::RemiGame>(players, seat, view, seed);
    return std::nullopt;
}

Rules::RoomValue RoomValueOf(const nlohmann::json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<std::int32_t>();
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_array()) {
        std::vector<std::string> texts;
        // Elements that are not strings are skipped: ["a", 1, "b"] becomes a, b.
        for (const auto& element : value)
            if (element.is_string())
                texts.push_back(element.get<std::string>());
        return texts;
    }
    // Null, objects and fractional numbers end up as the default value.
    return {};
}

void ApplyProps(Rules::RoomProperties& view, const nlohmann::json& props) {
    // A null removes its key, and removing an absent key does nothing. Other values replace the
    // old one whole, even if its type changes, and keys not named in `props` keep their values.
    for (const auto& [key, value] : props.items()) {
        if (value.is_null())
            view.erase(key);
        else
            view[key] = RoomValueOf(value);
    }
}

}  // namespace Net::Authority
