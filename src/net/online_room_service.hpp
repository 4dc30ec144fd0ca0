#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "net/client_transport.hpp"
#include "net/listener_list.hpp"
#include "net/room_service.hpp"

namespace Net {

namespace Messages {
struct Joined;
struct RoomList;
}  // namespace Messages

using TransportFactory = std::function<std::unique_ptr<ClientTransport>(const Dispatcher&)>;
// A transport to another server (HOST, PORT), for a "redirect" to the node that holds a room.
using RedirectFactory = std::function<std::unique_ptr<ClientTransport>(
    const Dispatcher&, const std::string& host, std::uint16_t port)>;

// The room service through a server (docs/PROTOCOL.md). Writes without expected values are
// applied to the local copy at once and reported to this client's listeners inside the call.
class OnlineRoomService : public RoomService {
  public:
    OnlineRoomService(ListenerList& listeners, Dispatcher dispatcher, TransportFactory factory);
    ~OnlineRoomService() override;

    // The secret the server bound to the nickname; sent with every later hello.
    const std::string& ReconnectToken() const { return _token; }
    void SetReconnectToken(std::string token) { _token = std::move(token); }
    // Follows a server's redirect through these transports; without them a redirect fails
    // the join.
    void SetRedirectFactory(RedirectFactory factory) { _redirectFactory = std::move(factory); }

    void Connect(const std::string& nickname, const std::string& appVersion) override;
    void Disconnect() override;
    bool IsConnected() const override {
        return _state != State::Disconnected && _state != State::Opening;
    }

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
    void SendPendingNow() override;
    bool SendMove(const Messages::MoveMessage& move) override;

    const Room* CurrentRoom() const override { return _room ? &*_room : nullptr; }
    int LocalActor() const override { return _actor; }
    const std::vector<RoomInfo>& RoomList() const override { return _roomList; }

  private:
    enum class State { Disconnected, Opening, Greeting, Lobby, Room };
    class Link;

    void Opened(std::uint64_t generation);
    void Received(std::uint64_t generation, const std::string& text);
    void Closed(std::uint64_t generation, const std::string& reason);
    void OnServerMessage(const nlohmann::json& message);
    void EnterRoom(Messages::Joined joined);
    void ReadRoomList(Messages::RoomList list);
    void Lost(const std::string& reason);
    void Send(const nlohmann::json& message);
    void FollowRedirect(const nlohmann::json& message);
    bool InRoom() const { return _state == State::Room && _room; }

    ListenerList& _listeners;
    Dispatcher _dispatcher;
    TransportFactory _factory;
    std::unique_ptr<ClientTransport> _transport;
    std::unique_ptr<Link> _link;
    std::uint64_t _generation = 0;
    State _state = State::Disconnected;
    std::string _nickname;
    std::string _appVersion;
    std::string _token;
    std::optional<Room> _room;
    int _actor = 0;
    std::deque<PropertySet> _pendingWrites;  // own writes the server has not acknowledged
    std::vector<RoomInfo> _roomList;
    RedirectFactory _redirectFactory;
    // The join to send once the node a redirect named has welcomed us.
    struct RedirectedJoin {
        std::string room;
        std::string code;
        std::string ticket;
    };
    std::optional<RedirectedJoin> _redirected;
};

}  // namespace Net
