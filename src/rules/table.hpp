#pragma once

#include <array>
#include <cstdint>

#include "rules/card_move.hpp"
#include "rules/pile.hpp"
#include "rules/room_value.hpp"

namespace Rules {

// What every game's position holds: the seats, the room's "step", "state" and "current", the
// deck, the board, one hand per seat, each seat's points and the "seed" of the last deal.
struct Table {
    static constexpr int kMaxSeats = 4;

    int players = 2;
    int step = 0;
    int state = 0;
    int current = 0;
    std::int32_t seed = 0;
    Pile deck;
    Pile board;
    std::array<Pile, kMaxSeats> hands;
    std::array<int, kMaxSeats> points{};

    friend bool operator==(const Table&, const Table&) = default;

    int Right(int seat) const { return (seat + 1) % players; }
    int Left(int seat) const { return (seat + players - 1) % players; }
    Pile& Hand() { return hands[static_cast<std::size_t>(current)]; }
    const Pile& Hand() const { return hands[static_cast<std::size_t>(current)]; }
    Pile& HandOf(int seat) { return hands[static_cast<std::size_t>(seat)]; }
    const Pile& HandOf(int seat) const { return hands[static_cast<std::size_t>(seat)]; }

    // Reads the common fields; throws RoomError for 2 or 4 players not given, a seat on turn
    // outside the table or a malformed pile.
    static Table FromRoom(const RoomProperties& room, int players);

    // The fields every write carries: "step" one past this one.
    void WriteStep(RoomProperties& write) const { write["step"] = step + 1; }
    void WriteHand(RoomProperties& write, int seat) const;
    void WriteHands(RoomProperties& write) const;
    void WriteBoard(RoomProperties& write) const { write["Board"] = PileValue(board); }
    void WriteDeck(RoomProperties& write) const { write["Deck"] = PileValue(deck); }
    void WriteState(RoomProperties& write) const { write["state"] = state; }
    void WriteCurrent(RoomProperties& write) const { write["current"] = current; }
    void WritePoints(RoomProperties& write, int seat) const;

    // Shuffles the deck as every client does: Fisher-Yates from the end on the seed's generator.
    void ShuffleDeck(std::int32_t withSeed);
    // The end of a game in the shedding games and Remi: every hand from `winner` round to the
    // right, then the board from its top down, onto the back of the deck, without animation.
    void GatherToDeck(int winner, CardMoves* moves = nullptr);
};

// Sets a position's "state" to a value of its game's enum.
template <class State>
void Set(Table& position, State state) {
    position.state = static_cast<int>(state);
}

// The start of every write from one position to the next: the next "step" and the new "state".
inline RoomProperties StepWrite(const Table& before, const Table& after) {
    RoomProperties write;
    before.WriteStep(write);
    after.WriteState(write);
    return write;
}

// The value forms of a game's ApplyInPlace and AdvanceInPlace, found in the game's namespace
// (each game's header brings them in with `using`; its Position names its Move).
template <class Position>
Position Apply(Position position, const typename Position::Move& move) {
    ApplyInPlace(position, move);
    return position;
}

template <class Position>
Position Advance(Position position, std::int32_t seed = 0) {
    AdvanceInPlace(position, seed);
    return position;
}

}  // namespace Rules
