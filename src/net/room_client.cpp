/*
 * Switches one player between the online and offline services, which share one listener list.
 */
#include "net/room_client.hpp"

namespace Net {

RoomClient::RoomClient(Dispatcher dispatcher, TransportFactory transports)
    : _online(_listeners, std::move(dispatcher), std::move(transports)),
      _offlineService(_listeners) {}

void RoomClient::Connect(const std::string& appVersion) {
    Active().Connect(_nickname, appVersion);
}

void RoomClient::SetOfflineMode(bool offline) {
    // Asking for the current mode does nothing, so it drops no room or connection.
    if (offline == _offline) {
        return;
    }
    if (offline) {
        _online.Disconnect();
        _offlineService.Connect(_nickname, "");
    } else {
        _offlineService.Reset();
    }
    // Changed last, so Active() still picks the old service while the switch runs.
    _offline = offline;
}

bool RoomClient::IsMasterClient() const {
    const Room* room = CurrentRoom();
    return room != nullptr && room->masterActor == LocalActor();
}

}  // namespace Net
