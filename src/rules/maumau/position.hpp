#pragma once

#include <cstdint>
#include <vector>

#include "cards/card_suit.hpp"
#include "rules/room_value.hpp"
#include "rules/shedding/shedding.hpp"
#include "rules/table.hpp"

namespace Rules::Maumau {

// The room's "state" values.
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedJack = 4,
    Passed = 5,
    Surrended = 6,
    Taken = 7,
    End = 8,
    Vote = 9,
};

// A decision of the seat on turn in Play: a card laid (a jack with the suit it names), a card
// drawn, a pass, or the sevens' penalty taken.
using Shedding::Move;
using Shedding::MoveKind;

// Cards taken for every seven laid in a row.
inline constexpr int kPenaltyPerSeven = 2;

// A Mau Mau room as a value: the table, whether the seat on turn has drawn or taken the
// penalty this turn ("taken"), the direction ("clockwise": to the right), the sevens laid in a
// row ("sevens"), the suit named with the last jack ("jackSuit") and the last "dropCard".
struct Position : Table {
    using Move = Shedding::Move;
    bool taken = false;
    bool clockwise = true;
    int sevens = 0;
    Cards::CardSuit jackSuit = Cards::CardSuit::Club;
    Card dropCard = 0;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Play; }
    int Next(int seat) const { return clockwise ? Right(seat) : Left(seat); }
    // The seat on turn has to answer sevens: a seven on top, counted, no penalty taken yet.
    bool SevensPending() const;
};

Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// With sevens pending: each seven, and the penalty. Otherwise each acceptable card (a jack
// once per suit) and a draw, or a pass once drawn or with nothing to draw.
std::vector<Move> Legal(const Position& position);
bool IsLegal(const Position& position, const Move& move);
void ApplyInPlace(Position& position, const Move& move);
using ::Rules::Apply;

// Start (with its seed), Shuffle, Dropped and DroppedJack, Passed, Surrended, Taken and End.
// `moves`, when given, receives the transition's card moves.
void AdvanceInPlace(Position& position, std::int32_t seed = 0, CardMoves* moves = nullptr);
using ::Rules::Advance;

RoomProperties Writes(const Position& before, const Position& after);

// The bot: with sevens pending its first seven, else the penalty; otherwise as in Crazy Eights
// with the jack as the wild card, naming the suit it holds most. (Mau Mau needs no memory of
// repeated positions: a seat that draws and still cannot lay passes, and no round repeats.)
Move Bot(const Position& position);

}  // namespace Rules::Maumau
