#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/ws/websocket_frame_reader.hpp"

namespace Relay {

// A bare relay of the room server's plain-room traffic on one epoll loop: the same WebSocket
// framing, and every applied write fanned out to the room's members with one send per
// connection and loop turn. No limits, no lobby, no JSON documents: the floor a room server of
// this traffic can reach on one core.
class RelayServer {
  public:
    // Listens on host:port (port 0: any free one); throws std::runtime_error when it cannot.
    RelayServer(const std::string& host, std::uint16_t port);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    std::uint16_t Port() const { return _port; }
    // Serves until Stop.
    void Run();
    // Any thread may call it.
    void Stop();

  private:
    struct Room;
    struct Connection {
        int fd = -1;
        bool upgraded = false;
        bool closed = false;
        bool dirty = false;
        bool waitingWritable = false;
        std::string handshake;
        Net::WebSocketFrameReader reader{1 << 20};
        std::string out;
        std::size_t outSent = 0;
        Room* room = nullptr;
        int actor = 0;
    };
    struct Room {
        std::string name;
        long long step = 0;
        int nextActor = 1;
        std::vector<Connection*> members;
    };

    void Accept();
    void OnReadable(Connection& connection);
    void OnHandshake(Connection& connection, std::size_t bytes);
    void OnMessage(Connection& connection, std::string_view text);
    void Enter(Connection& connection, Room& room, bool created);
    void Queue(Connection& connection, std::uint8_t opcode, std::string_view payload);
    void Flush(Connection& connection);
    void Close(Connection& connection);
    void Leave(Connection& connection);

    int _listen = -1;
    int _epoll = -1;
    int _wake = -1;
    std::uint16_t _port = 0;
    std::unordered_map<int, std::unique_ptr<Connection>> _connections;
    std::unordered_map<std::string, std::unique_ptr<Room>> _rooms;
    std::vector<Connection*> _dirty;
    std::vector<std::unique_ptr<Connection>> _closed;
    std::string _text;  // a notification being built
};

}  // namespace Relay
