#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/card_move.hpp"
#include "rules/room_value.hpp"
#include "rules/table.hpp"
#include "rules/team_piles.hpp"
#include "utils/subtractive_random.hpp"

namespace Rules::Tablanet {

// The room's "state" values.
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Deal = 2,
    Play = 3,
    Given = 4,
    Taken = 5,
    End = 6,
    Vote = 7,
};

enum class MoveKind : std::uint8_t { Give, Take };

// A hand card given to the board, or a capture of board cards (in the order taken).
struct Move {
    MoveKind kind = MoveKind::Give;
    Card card = 0;
    Pile captured;
    friend bool operator==(const Move&, const Move&) = default;
};

// A Tablanet room as a value: the table, the leader of the game ("first"), the last capturer
// ("last"), the tablas of each side ("tablesFirst", "tablesSecond"), the team piles, the last
// move's "handCard" and "boardCards", and the room's pace ("speed": 0 normal, 1 fast).
struct Position : Table {
    using Move = Rules::Tablanet::Move;
    int first = 0;
    int last = 0;
    std::array<int, 2> tables{};
    TeamPiles teams;
    Card handCard = 0;
    Pile boardCards;
    int speed = 0;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Play; }
};

Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// Every hand card given, and every hand card with each set of board cards (in board order) it
// captures.
std::vector<Move> Legal(const Position& position);
// As Legal, with the captured cards in any order the capture test accepts.
bool IsLegal(const Position& position, const Move& move);
void ApplyInPlace(Position& position, const Move& move);
using ::Rules::Apply;

// Start (with its seed), Shuffle, Deal, Given, Taken and End.
// `moves`, when given, receives the transition's card moves in the order a player sees them.
void AdvanceInPlace(Position& position, std::int32_t seed = 0, CardMoves* moves = nullptr);
using ::Rules::Advance;

RoomProperties Writes(const Position& before, const Position& after);

// The bot: sometimes a hurried give of its first card when more cards are in play than the
// room's turn time allows (a draw from `random`), else its best capture, else its lowest
// ordinary card.
Move Bot(const Position& position, Utils::SubtractiveRandom& random);

}  // namespace Rules::Tablanet
