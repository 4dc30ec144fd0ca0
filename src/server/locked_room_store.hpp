#pragma once

#include <mutex>
#include <string>

#include "net/room_snapshot.hpp"

namespace Server {

// One room store for the cores of every loop: their batches are written one at a time.
class LockedRoomStore final : public Net::RoomStore {
  public:
    explicit LockedRoomStore(Net::RoomStore& store) : _store(store) {}

    void Saved(const Net::RoomSnapshot& room) override {
        std::lock_guard lock(_mutex);
        _store.Saved(room);
    }
    void Removed(const std::string& name) override {
        std::lock_guard lock(_mutex);
        _store.Removed(name);
    }
    void Commit() override {
        std::lock_guard lock(_mutex);
        _store.Commit();
    }

  private:
    std::mutex _mutex;
    Net::RoomStore& _store;
};

}  // namespace Server
