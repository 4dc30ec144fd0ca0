#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "net/error_code.hpp"
#include "net/messages/move_message.hpp"
#include "rules/room_value.hpp"

namespace Net::Authority {

// Seat of a member who holds none.
inline constexpr int kSpectator = -1;

// One game's true position, run by the server: the rules core behind one face for every game.
// Each change returns the write that took the room from the old position to the new one.
class AuthorityGame {
  public:
    virtual ~AuthorityGame() = default;

    virtual std::string_view Code() const = 0;
    virtual int Players() const = 0;
    // The room's game keys as a new room holds them.
    virtual Rules::RoomProperties InitialRoom() const = 0;

    virtual int Step() const = 0;
    virtual int Current() const = 0;
    // A seat decides (a move or the time-out); otherwise the next transition is due.
    virtual bool Decides() const = 0;
    // The next transition deals a new game (and takes a seed).
    virtual bool Starts() const = 0;
    // The game is decided: its deal may be shown (the seed is published).
    virtual bool Over() const = 0;
    // No transition is defined from here (a state the rules leave to the players).
    virtual bool Halted() const = 0;

    virtual Rules::RoomProperties Advance(std::int32_t seed) = 0;
    virtual Rules::RoomProperties BotMove() = 0;
    virtual Rules::RoomProperties TimeOutMove() = 0;
    // ErrorCode::None and the write into `write`, BadMove for a move of another game or a
    // malformed one, IllegalMove for one the rules refuse now.
    virtual ErrorCode Play(const Messages::MoveMessage& move, Rules::RoomProperties& write) = 0;

    // The cards an audience (a seat or kSpectator) may not see, one bit per card: the deck and
    // every other seat's hand.
    virtual std::uint64_t Hidden(int audience) const = 0;
};

// Whether the server runs this game code ("sdm", "tbl", "mau", "cre", "rem").
bool RunsGame(std::string_view code);
// The room's "game" value for a code: the game's number.
int GameNumber(std::string_view code);
// A new room's position at the pace `speed`; the bots draw from `botSeed`. Null for a game the
// server does not run or a table of other than 2 or 4 seats.
std::unique_ptr<AuthorityGame> MakeAuthorityGame(std::string_view code, int players, int speed,
                                                 std::int32_t botSeed);

}  // namespace Net::Authority
