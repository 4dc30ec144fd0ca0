#pragma once

#include <string_view>

#include "net/connection_sink.hpp"

namespace Net {

// What a WebSocketServer drives, all on the server thread: the room logic, or a test's echo.
class WebSocketServerHandler {
  public:
    virtual ~WebSocketServerHandler() = default;
    // After the WebSocket handshake. peerAddress is the remote IP address as text.
    virtual void OnOpen(ConnectionId connection, const std::string& peerAddress) = 0;
    // Instead of OnOpen for a connection whose address holds too many: a chance to tell it
    // why. The server closes it after the call; no OnClose follows.
    virtual void OnRefused(ConnectionId /*connection*/, const std::string& /*peerAddress*/) {}
    // One text message. The view is valid only during the call.
    virtual void OnMessage(ConnectionId connection, std::string_view text) = 0;
    // Once for every opened connection, whoever closed it. No Send to it is delivered after.
    virtual void OnClose(ConnectionId connection) = 0;
    // At the end of each turn of the event loop in which messages arrived, before the queued
    // frames are written.
    virtual void OnTurnEnd() {}
    // Ten times a second, for housekeeping and the moves that fall due; the turn end follows.
    virtual void OnTick() {}
};

}  // namespace Net
