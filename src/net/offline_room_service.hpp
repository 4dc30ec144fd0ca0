#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/listener_list.hpp"
#include "net/room_service.hpp"

namespace Net {

// Rooms on this machine only: one member (this client, actor 1, the master), and every request
// completes inside the call, its notifications included. Expected values are not checked.
class OfflineRoomService : public RoomService {
  public:
    explicit OfflineRoomService(ListenerList& listeners) : _listeners(listeners) {}

    void Connect(const std::string& nickname, const std::string& appVersion) override;
    void Disconnect() override {}
    bool IsConnected() const override { return false; }

    bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) override;
    bool JoinRoom(const std::string& name, const std::string& code) override;
    bool JoinRandomRoom(const PropertySet& expected, int maxPlayers) override;
    bool LeaveRoom() override;
    bool SetProperties(const PropertySet& properties) override;
    bool SetProperties(const PropertySet& properties, const PropertySet& expected) override;
    bool SetRoomFlags(std::optional<bool> visible, std::optional<bool> open) override;
    bool SetMaster(int actor) override;
    bool Call(const std::string& method, const std::vector<Value>& args,
              std::optional<int> target) override;
    void SendPendingNow() override {}

    const Room* CurrentRoom() const override { return _room ? &*_room : nullptr; }
    int LocalActor() const override { return _room ? LocalActorNumber : 0; }
    const std::vector<RoomInfo>& RoomList() const override { return _noRooms; }

    // Leaves any room without notifying (the client left offline mode).
    void Reset() { _room.reset(); }

  private:
    static constexpr int LocalActorNumber = 1;
    bool Enter(std::string name, RoomOptions options, bool created);

    ListenerList& _listeners;
    std::string _nickname;
    std::optional<Room> _room;
    std::vector<RoomInfo> _noRooms;
};

}  // namespace Net
