#pragma once

#include <cstdint>
#include <vector>

#include "rules/card_move.hpp"
#include "rules/room_value.hpp"
#include "rules/table.hpp"
#include "rules/team_piles.hpp"
#include "utils/subtractive_random.hpp"

namespace Rules::Sevens {

// The room's "state" values.
enum class State : std::int32_t {
    GameStart = 0,
    Shuffle = 1,
    RoundStart = 2,
    Play = 3,
    Played = 4,
    PlayOrSurrend = 5,
    Surrended = 6,
    RoundEnd = 7,
    GameEnd = 8,
    Vote = 9,
};

enum class MoveKind : std::uint8_t { Card, Surrend };

// A card played to the trick, or the leader giving the trick up.
struct Move {
    MoveKind kind = MoveKind::Card;
    Card card = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

// A Sevens room as a value: the table with the 32-card stock as deck, the leader of the trick
// ("first"), the taker of the game's last trick ("last"), the team piles and the last "card".
struct Position : Table {
    using Move = Rules::Sevens::Move;
    int first = 0;
    int last = 0;
    TeamPiles teams;
    Card card = 0;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Play || GetState() == State::PlayOrSurrend; }
};

Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// Play: every card of the hand. PlayOrSurrend (back at the leader, the other team holds the
// trick): each Seven or card of the rank led, and giving up.
std::vector<Move> Legal(const Position& position);
bool IsLegal(const Position& position, const Move& move);
void ApplyInPlace(Position& position, const Move& move);
using ::Rules::Apply;

// GameStart (with its seed), Shuffle, RoundStart, Played, Surrended, RoundEnd and GameEnd.
// `moves`, when given, receives the transition's card moves in the order a player sees them.
void AdvanceInPlace(Position& position, std::int32_t seed = 0, CardMoves* moves = nullptr);
using ::Rules::Advance;

RoomProperties Writes(const Position& before, const Position& after);

// The bot: leads its largest group, feeds valuables to a trick its team holds, else tries to
// take it; as leader against the other team continues with the rank led, or with a Seven when
// a draw from `random` says so, else gives up.
Move Bot(const Position& position, Utils::SubtractiveRandom& random);

}  // namespace Rules::Sevens
