#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/client_transport.hpp"
#include "net/listener_list.hpp"
#include "net/offline_room_service.hpp"
#include "net/online_room_service.hpp"

namespace Net {

// The room service client of one player: online through a transport, or in offline mode.
// Every registered listener hears every notification, on the main thread. Requests return
// false when they cannot be made now (see RoomService).
class RoomClient {
  public:
    RoomClient(Dispatcher dispatcher, TransportFactory transports);
    // How to reach another node of a cluster when the server sends this client there.
    void SetRedirectTransports(RedirectFactory transports) {
        _online.SetRedirectFactory(std::move(transports));
    }

    void AddListener(RoomListener& listener) { _listeners.Add(listener); }
    void RemoveListener(RoomListener& listener) { _listeners.Remove(listener); }
    void SetErrorReport(ListenerList::ErrorReport report) {
        _listeners.SetErrorReport(std::move(report));
    }

    void SetNickname(std::string nickname) { _nickname = std::move(nickname); }
    const std::string& Nickname() const { return _nickname; }
    // The server's secret for the nickname, to keep across runs if the nickname is kept.
    const std::string& ReconnectToken() const { return _online.ReconnectToken(); }
    void SetReconnectToken(std::string token) { _online.SetReconnectToken(std::move(token)); }

    // Online: opens a connection; OnLobbyJoined or OnDisconnected follows. Offline: nothing.
    void Connect(const std::string& appVersion);
    void Disconnect() { Active().Disconnect(); }
    bool IsConnected() const { return !_offline && _online.IsConnected(); }
    // Switching on disconnects first; switching off drops the offline room.
    void SetOfflineMode(bool offline);
    bool IsOffline() const { return _offline; }

    bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) {
        return Active().CreateRoom(name, options);
    }
    bool JoinRoom(const std::string& name, const std::string& code = {}) {
        return Active().JoinRoom(name, code);
    }
    bool JoinRandomRoom(const PropertySet& expected, int maxPlayers) {
        return Active().JoinRandomRoom(expected, maxPlayers);
    }
    bool LeaveRoom() { return Active().LeaveRoom(); }

    bool SetProperties(const PropertySet& properties) { return Active().SetProperties(properties); }
    bool SetProperties(const PropertySet& properties, const PropertySet& expected) {
        return Active().SetProperties(properties, expected);
    }
    bool SetRoomVisible(bool visible) { return Active().SetRoomFlags(visible, std::nullopt); }
    bool SetRoomOpen(bool open) { return Active().SetRoomFlags(std::nullopt, open); }
    bool SetMasterClient(int actor) { return Active().SetMaster(actor); }
    bool CallAll(const std::string& method, const std::vector<Value>& args) {
        return Active().Call(method, args, std::nullopt);
    }
    bool CallMember(int actor, const std::string& method, const std::vector<Value>& args) {
        return Active().Call(method, args, actor);
    }
    void SendPendingNow() { Active().SendPendingNow(); }
    bool SendMove(const Messages::MoveMessage& move) { return Active().SendMove(move); }

    const Room* CurrentRoom() const { return Active().CurrentRoom(); }
    int LocalActor() const { return Active().LocalActor(); }
    bool IsMasterClient() const;
    const std::vector<RoomInfo>& RoomList() const { return Active().RoomList(); }

  private:
    RoomService& Active() {
        return _offline ? static_cast<RoomService&>(_offlineService) : _online;
    }
    const RoomService& Active() const {
        return _offline ? static_cast<const RoomService&>(_offlineService) : _online;
    }

    ListenerList _listeners;
    std::string _nickname;
    bool _offline = false;
    OnlineRoomService _online;
    OfflineRoomService _offlineService;
};

}  // namespace Net
