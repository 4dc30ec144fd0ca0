/*
 * Gives a core its grace and clock, then restores copies of the kept rooms, and registers itself
 * as the store after the last one.
 */
#include "sim/chaos_room_store.hpp"

#include <vector>

#include "net/server_core.hpp"

namespace Sim {

void ChaosRoomStore::Prepare(Net::ServerCore& core, double grace, std::function<double()> clock) {
    core.SetRoomGrace(grace, std::move(clock));
    std::vector<Net::RoomSnapshot> rooms;
    for (const auto& [name, room] : _rooms)
        rooms.push_back(room);
    for (const Net::RoomSnapshot& room : rooms)
        core.RestoreRoom(room);
    core.SetRoomStore(this);
}

}  // namespace Sim
