#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/object.hpp"

namespace Core {

class Player;

// The table of the room this client is in: who sits where, who is this client, whose turn it
// is, whether this client is the room's master, the room's pace, and whether the game has
// started. The room screen fills it as seats are taken; the
// games, the players and the dialogs read it. One per client (per engine).
class RoomTable {
  public:
    static constexpr const char* PropGame = "game";
    static constexpr const char* PropSpeed = "speed";
    // The remote call that hands a gift to a member.
    static constexpr const char* GiftReceivedMethod = "GiftReceived";

    std::vector<Player*> players;  // sorted by seat once every seat is taken
    Platform::Ref<Player> me;
    // The player on turn, as the running game last played it (null between games).
    Player* onTurn = nullptr;
    std::vector<int> seatsAvailable;
    bool hasSeats = false;  // seatsAvailable exists (the room screen is open)
    int speed = 0;
    float cardTime = 0.6f;
    float botTime = 1.5f;
    bool playing = false;
    // Installed by whatever covers the table between games (the advertisement).
    std::function<bool()> turnHold;
    Platform::Event<> presenceChanged;
    Platform::Event<> gameEnded;
    Platform::Event<int> seatChosen;

    static RoomTable& Current();

    static std::vector<Player*>& Players();
    static Player* Me();
    static std::vector<int>& SeatsAvailable();
    static int Speed();
    static float CardTime();
    static float BotTime();
    // Whether the room's game has been started on this client (the room was full).
    static bool Playing();
    // A full room in which this client holds no seat.
    static bool Spectating();

    static Player* OnTurn();
    // Whether this client is the master of the room it is in (it plays the bots' seats and
    // fills seats between games).
    static bool IsMaster();

    static Player& Right(const Player& player);
    static Player& Left(const Player& player);

    // Whether something shown over the table (the advertisement between games) holds the
    // human's turn timer back.
    static bool TurnHeld();
    // Raised when a seat's player leaves or comes back, so a game waiting at that seat looks.
    static Platform::Event<>& PresenceChanged();
    // Raised by a game's end once its result shows: the room may fill the pause.
    static Platform::Event<>& GameEnded();
    // Raised with the seat the user picked (in the team dialog); the room screen claims it.
    static Platform::Event<int>& SeatChosen();

    // Forgets the seats and players (the room closed).
    void Clear();
};

}  // namespace Core
