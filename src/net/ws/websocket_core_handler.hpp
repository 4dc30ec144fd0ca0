/*
 * Every event passes straight through to the ServerCore without being changed or stored, so the
 * core does its work on whichever thread raised the event. Refusals, turn ends and ticks arrive
 * there as RefuseOpen, Flush and Tick.
 */
#pragma once

#include "net/server_core.hpp"
#include "net/ws/websocket_server_handler.hpp"

namespace Net {

// Feeds a WebSocketServer's events into the room core: the daemon and the embedded server.
class WebSocketCoreHandler final : public WebSocketServerHandler {
  public:
    // Only a reference is kept, so the core must outlive this handler.
    explicit WebSocketCoreHandler(ServerCore& core) : _core(core) {}

    void OnOpen(ConnectionId connection, const std::string& peerAddress) override {
        _core.OnOpen(connection, peerAddress);
    }
    void OnRefused(ConnectionId connection, const std::string& peerAddress) override {
        _core.RefuseOpen(connection, peerAddress);
    }
    void OnMessage(ConnectionId connection, std::string_view text) override {
        _core.OnMessage(connection, text);
    }
    void OnClose(ConnectionId connection) override { _core.OnClose(connection); }
    void OnTurnEnd() override { _core.Flush(); }
    void OnTick() override { _core.Tick(); }

  private:
    ServerCore& _core;
};

}  // namespace Net
