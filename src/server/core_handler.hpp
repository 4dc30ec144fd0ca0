/*
 * Each callback goes straight on to the core with its arguments unchanged, and the end of a turn
 * becomes a Flush of that core.
 */
#pragma once

#include "net/server_core.hpp"
#include "net/ws/websocket_server_handler.hpp"

namespace Server {

// Feeds the WebSocket server's events into the room core.
class CoreHandler final : public Net::WebSocketServerHandler {
  public:
    explicit CoreHandler(Net::ServerCore& core) : _core(core) {}

    void OnOpen(Net::ConnectionId connection, const std::string& peerAddress) override {
        _core.OnOpen(connection, peerAddress);
    }
    void OnMessage(Net::ConnectionId connection, std::string_view text) override {
        _core.OnMessage(connection, text);
    }
    void OnClose(Net::ConnectionId connection) override { _core.OnClose(connection); }
    void OnTurnEnd() override { _core.Flush(); }

  private:
    // Held by reference and not owned, so the core must outlive this handler.
    Net::ServerCore& _core;
};

}  // namespace Server
