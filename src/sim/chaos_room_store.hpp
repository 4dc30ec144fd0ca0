#pragma once

#include <functional>
#include <map>
#include <string>

#include "net/room_snapshot.hpp"

namespace Net {
class ServerCore;
}

namespace Sim {

// The simulated server's journal: the last snapshot of every room, in memory, so that a
// restarted core can be given back its rooms.
class ChaosRoomStore final : public Net::RoomStore {
  public:
    void Saved(const Net::RoomSnapshot& room) override { _rooms[room.name] = room; }
    void Removed(const std::string& name) override { _rooms.erase(name); }

    // Sets a fresh core up as a restarted server: the room grace, every kept room, this store.
    void Prepare(Net::ServerCore& core, double grace, std::function<double()> clock);

    const std::map<std::string, Net::RoomSnapshot>& Rooms() const { return _rooms; }

  private:
    std::map<std::string, Net::RoomSnapshot> _rooms;
};

}  // namespace Sim
