#pragma once

#include <cstdint>
#include <vector>

#include "cards/card_suit.hpp"
#include "rules/position_memory.hpp"
#include "rules/room_value.hpp"
#include "rules/shedding/shedding.hpp"
#include "rules/table.hpp"

namespace Rules::CrazyEights {

// The room's "state" values.
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedEight = 4,
    Passed = 5,
    Taken = 6,
    End = 7,
    Vote = 8,
};

// A decision of the seat on turn in Play: a card laid (an eight with the suit it names), a
// card drawn, or a pass when there is nothing to draw. Never the penalty.
using Shedding::Move;
using Shedding::MoveKind;

// A Crazy Eights room as a value: the table, the suit named with the last eight ("chosenSuit")
// and the card of the last drop ("dropCard").
struct Position : Table {
    using Move = Shedding::Move;
    Cards::CardSuit chosenSuit = Cards::CardSuit::Club;
    Card dropCard = 0;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Play; }
};

// A new room: step 0, Start, seat 0 on turn, clubs named, the unshuffled deck.
Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// The moves of the seat on turn in Play (none in another state): each acceptable card (an
// eight once per suit), and a draw, or a pass when neither deck nor board can give a card.
std::vector<Move> Legal(const Position& position);
bool IsLegal(const Position& position, const Move& move);
// The decision written: the next state with its payload. An illegal move is a RoomError.
void ApplyInPlace(Position& position, const Move& move);
using ::Rules::Apply;

// The transition of every state that is not a decision: Start (with the seed it proposes),
// Shuffle, Dropped and DroppedEight, Passed, Taken and End. Throws RoomError in Play or Vote.
// `moves`, when given, receives the transition's card moves.
void AdvanceInPlace(Position& position, std::int32_t seed = 0, CardMoves* moves = nullptr);
using ::Rules::Advance;

// The room write that takes `before` to `after`, one state handled or one decision: exactly
// the keys and values the client writes.
RoomProperties Writes(const Position& before, const Position& after);

// The bot's move: the first acceptable card that is not an eight, else an eight with the suit
// it holds most (the next suit in its order each time the same position comes back), else a
// draw or a pass.
// `memory` names the positions by the table and the named suit.
Move Bot(const Position& position, PositionMemory& memory);

}  // namespace Rules::CrazyEights
