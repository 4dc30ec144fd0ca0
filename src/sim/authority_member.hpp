#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/client_transport.hpp"
#include "net/messages/move_message.hpp"
#include "rules/room_value.hpp"

namespace Net {
class InMemoryNetwork;
}

namespace Sim {

// One member of a server-run room on the in-memory network, speaking the protocol itself: it
// enters the room, claims a seat or watches from none, and keeps its view of the room from what
// the server sends. Every frame it receives goes to the watcher before it is read.
class AuthorityMember : private Net::ClientTransportListener {
  public:
    using FrameSeen = std::function<void(AuthorityMember& member, const std::string& text,
                                         const nlohmann::json& message)>;

    AuthorityMember(int index, std::string nickname);
    ~AuthorityMember() override;

    void Connect(Net::InMemoryNetwork& network, FrameSeen seen);
    void Create(const std::string& room, const std::string& game, int players);
    void Join(const std::string& room);
    // Claims the seat for `holder` (this member's nickname or "-1" for a bot).
    void Claim(int seat, const std::string& holder);
    void Send(const Net::Messages::MoveMessage& move);

    int Index() const { return _index; }
    const std::string& Nickname() const { return _nickname; }
    // The seat this member sees the table from once it claimed one for itself, else -1.
    int Seat() const { return _seat; }
    bool Welcomed() const { return _welcomed; }
    bool InRoom() const { return _inRoom; }
    // Own writes the server has not acknowledged yet.
    int PendingWrites() const { return _pendingWrites; }
    const std::string& Failure() const { return _failure; }
    const Rules::RoomProperties& View() const { return _view; }
    // The view's "step", -1 before the room.
    int Step() const;
    long Frames() const { return _frames; }
    int Refused() const { return _refused; }
    const std::string& LastRefusal() const { return _lastRefusal; }

  private:
    void OnTransportOpen() override;
    void OnTransportMessage(const std::string& text) override;
    void OnTransportClosed(const std::string& reason) override;
    void Write(const nlohmann::json& message);

    int _index;
    std::string _nickname;
    std::unique_ptr<Net::ClientTransport> _transport;
    FrameSeen _seen;
    int _seat = -1;
    bool _welcomed = false;
    bool _inRoom = false;
    int _pendingWrites = 0;
    std::string _failure;
    Rules::RoomProperties _view;
    long _frames = 0;
    int _refused = 0;
    std::string _lastRefusal;
};

}  // namespace Sim
