#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/messages/move_message.hpp"
#include "net/property_set.hpp"
#include "net/room.hpp"
#include "net/room_info.hpp"
#include "net/room_options.hpp"
#include "net/value.hpp"

namespace Net {

// One way of reaching rooms: online through a server, or offline on this machine.
// Requests return false when they cannot be sent in the current state (not connected, not in
// a room, ...); the outcome of a sent request arrives as a notification.
class RoomService {
  public:
    virtual ~RoomService() = default;

    virtual void Connect(const std::string& nickname, const std::string& appVersion) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;

    virtual bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) = 0;
    // `code`: the room's join code, empty for a room without one.
    virtual bool JoinRoom(const std::string& name, const std::string& code) = 0;
    // maxPlayers 0 takes any size.
    virtual bool JoinRandomRoom(const PropertySet& expected, int maxPlayers) = 0;
    virtual bool LeaveRoom() = 0;

    virtual bool SetProperties(const PropertySet& properties) = 0;
    virtual bool SetProperties(const PropertySet& properties, const PropertySet& expected) = 0;
    virtual bool SetRoomFlags(std::optional<bool> visible, std::optional<bool> open) = 0;
    virtual bool SetMaster(int actor) = 0;
    // No target: every member, the caller included.
    virtual bool Call(const std::string& method, const std::vector<Value>& args,
                      std::optional<int> target) = 0;
    virtual void SendPendingNow() = 0;
    // A decision in a room the server runs; false where no such room can be.
    virtual bool SendMove(const Messages::MoveMessage& /*move*/) { return false; }

    // Nothing while not in a room.
    virtual const Room* CurrentRoom() const = 0;
    virtual int LocalActor() const = 0;
    virtual const std::vector<RoomInfo>& RoomList() const = 0;
};

}  // namespace Net
