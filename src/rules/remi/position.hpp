#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/room_value.hpp"
#include "rules/table.hpp"

namespace Rules::Remi {

// The room's "state" values; Play and Played are reserved and End is announced by no state.
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Take = 2,
    Took = 3,
    Play = 4,
    Played = 5,
    End = 6,
    Vote = 7,
};

// The card taken from the deck or the board; none when both are empty and the turn passes.
struct Move {
    std::optional<Card> card;
    friend bool operator==(const Move&, const Move&) = default;
};

// Cards dealt to every hand; the leader gets one more.
constexpr int CardsNeeded(int players) {
    return players == 2 ? 10 : 7;
}

// The opening of Remi as a value: the table and the card of the last take ("dropCard", "" for
// none).
struct Position : Table {
    std::optional<Card> tookCard;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Take; }
};

Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// The deck's first card (the bot's take), its last card (the one a human is offered), the
// board's top card; nothing when deck and board are empty.
std::vector<Move> Legal(const Position& position);
bool IsLegal(const Position& position, const Move& move);
void ApplyInPlace(Position& position, const Move& move);
Position Apply(Position position, const Move& move);

// Start (with its seed), Shuffle, Took and End.
void AdvanceInPlace(Position& position, std::int32_t seed = 0);
Position Advance(Position position, std::int32_t seed = 0);

RoomProperties Writes(const Position& before, const Position& after);

// The bot takes the deck's first card, or the board's top card when the deck is empty.
Move Bot(const Position& position);

}  // namespace Rules::Remi
