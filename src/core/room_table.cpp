/*
 * Static access to the one RoomTable held by the current engine, so that callers need no instance.
 * The getters that return references hand out the live lists and events: a change made through
 * them reaches every other reader.
 */
#include "core/room_table.hpp"

#include "core/player.hpp"
#include "core/seat_arithmetic.hpp"
#include "engine/engine.hpp"
#include "net/callback_component.hpp"
#include "net/room_client.hpp"

namespace Core {

RoomTable& RoomTable::Current() {
    return Platform::Engine::Current().Statics<RoomTable>();
}

std::vector<Player*>& RoomTable::Players() {
    return Current().players;
}
Player* RoomTable::Me() {
    return Current().me.Get();
}
std::vector<int>& RoomTable::SeatsAvailable() {
    return Current().seatsAvailable;
}
int RoomTable::Speed() {
    return Current().speed;
}
float RoomTable::CardTime() {
    return Current().cardTime;
}
float RoomTable::BotTime() {
    return Current().botTime;
}
bool RoomTable::Playing() {
    return Current().playing;
}
bool RoomTable::Spectating() {
    // A null Me alone is not enough: before the start, this client may still be waiting for its
    // seat.
    return Current().playing && Me() == nullptr;
}
Player* RoomTable::OnTurn() {
    return Current().onTurn;
}

bool RoomTable::IsMaster() {
    const Net::RoomClient* client = Net::CallbackComponent::Client();
    // True implies a client and a room, so callers may use both without testing them again.
    return client != nullptr && client->CurrentRoom() != nullptr && client->IsMasterClient();
}

Player& RoomTable::Right(const Player& player) {
    return *SeatArithmetic::Right(Players(), player);
}

Player& RoomTable::Left(const Player& player) {
    return *SeatArithmetic::Left(Players(), player);
}

bool RoomTable::TurnHeld() {
    const RoomTable& table = Current();
    return table.turnHold && table.turnHold();
}

Platform::Event<>& RoomTable::PresenceChanged() {
    return Current().presenceChanged;
}

Platform::Event<>& RoomTable::GameEnded() {
    return Current().gameEnded;
}

Platform::Event<int>& RoomTable::SeatChosen() {
    return Current().seatChosen;
}

// Speed, timings, turnHold and the event subscriptions survive; hasSeats turning false makes the
// room screen ignore property changes until it opens again.
void RoomTable::Clear() {
    players.clear();
    me = nullptr;
    onTurn = nullptr;
    seatsAvailable.clear();
    hasSeats = false;
    playing = false;
}

}  // namespace Core
