#pragma once

#include <string>

#include "net/error_code.hpp"
#include "net/member.hpp"
#include "net/messages/move_refused_message.hpp"
#include "net/property_set.hpp"
#include "net/remote_call.hpp"

namespace Net {

// Room service notifications, all on the main thread. Override what you need.
class RoomListener {
  public:
    virtual ~RoomListener() = default;

    // Connected and in the lobby (the server's room list follows).
    virtual void OnLobbyJoined() {}
    // The connection ended, by Disconnect() or otherwise. Any room is gone with it.
    virtual void OnDisconnected(const std::string& /*reason*/) {}
    virtual void OnRoomCreated() {}
    virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnRoomJoined() {}
    virtual void OnRoomLeft() {}
    // Exactly the entries of one applied write; Nothing for a removed key. The room's
    // properties already include the write.
    virtual void OnPropertiesChanged(const PropertySet& /*changed*/) {}
    virtual void OnMemberJoined(const Member& /*member*/) {}
    virtual void OnMemberLeft(const Member& /*member*/) {}
    virtual void OnMasterSwitched(const Member& /*newMaster*/) {}
    virtual void OnRoomListUpdated() {}
    virtual void OnRemoteCall(const RemoteCall& /*call*/) {}
    // The server refused a request outside the failures above (limits, bad values, ...).
    virtual void OnError(ErrorCode /*code*/, const std::string& /*message*/) {}
    // The server did not take this client's move (a room the server runs); nothing changed.
    virtual void OnMoveRefused(const Messages::MoveRefusedMessage& /*refusal*/) {}
};

}  // namespace Net
