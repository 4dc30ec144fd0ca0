/*
 * Plays the part of a room server inside the process, for a single local member. Creating, joining
 * and joining at random all go through Enter, which fills _room and then notifies the listeners.
 * Requests that need a room return false without one. State is changed before the listeners are
 * told, so a handler that reads CurrentRoom sees the result of the request.
 */
#include "net/offline_room_service.hpp"

namespace Net {

// Only stores the name for the next Enter; a room already entered keeps the nickname it was
// entered with.
void OfflineRoomService::Connect(const std::string& nickname, const std::string&) {
    _nickname = nickname;
}

// The one way into a room; it refuses while another is held, so LeaveRoom or Reset must come
// first.
bool OfflineRoomService::Enter(std::string name, RoomOptions options, bool created) {
    if (_room) {
        return false;
    }
    Room room;
    room.name = std::move(name);
    room.maxPlayers = options.maxPlayers;
    room.visible = options.visible;
    room.open = options.open;
    room.members.push_back({LocalActorNumber, _nickname});
    room.masterActor = LocalActorNumber;
    // The starting properties pass through the same ApplyWrite as later writes.
    ApplyWrite(room.properties, options.properties);
    _room = std::move(room);
    if (created) {
        // The created notice comes before the joined one, the order the online service uses too.
        _listeners.Notify([](RoomListener& l) { l.OnRoomCreated(); });
    }
    _listeners.Notify([](RoomListener& l) { l.OnRoomJoined(); });
    return true;
}

bool OfflineRoomService::CreateRoom(const std::optional<std::string>& name,
                                    const RoomOptions& options) {
    return Enter(name.value_or("offline"), options, true);
}

bool OfflineRoomService::JoinRoom(const std::string& name, const std::string& /*code*/) {
    // There is nothing to look up, so any name yields a room with default options, reported as
    // joined but not as created.
    return Enter(name, {}, false);
}

bool OfflineRoomService::JoinRandomRoom(const PropertySet& expected, int maxPlayers) {
    RoomOptions options;
    // Zero or less means any size and keeps the default of RoomOptions.
    if (maxPlayers > 0) {
        options.maxPlayers = maxPlayers;
    }
    // No other rooms exist to match, so a new one is made whose properties are the expected ones.
    options.properties = expected;
    return Enter("offline", options, true);
}

bool OfflineRoomService::LeaveRoom() {
    if (!_room) {
        return false;
    }
    // Cleared before the notice, so a handler may enter another room at once.
    _room.reset();
    _listeners.Notify([](RoomListener& l) { l.OnRoomLeft(); });
    return true;
}

bool OfflineRoomService::SetProperties(const PropertySet& properties) {
    if (!_room) {
        return false;
    }
    ApplyWrite(_room->properties, properties);
    _listeners.Notify([&properties](RoomListener& l) { l.OnPropertiesChanged(properties); });
    return true;
}

bool OfflineRoomService::SetProperties(const PropertySet& properties, const PropertySet&) {
    return SetProperties(properties);
}

bool OfflineRoomService::SetRoomFlags(std::optional<bool> visible, std::optional<bool> open) {
    if (!_room) {
        return false;
    }
    // An absent flag keeps its present value. No listener is told of the change.
    _room->visible = visible.value_or(_room->visible);
    _room->open = open.value_or(_room->open);
    return true;
}

bool OfflineRoomService::SetMaster(int actor) {
    // The local member is already the master, so naming it succeeds without a change or a notice,
    // and another actor is refused.
    return _room && actor == LocalActorNumber;
}

bool OfflineRoomService::Call(const std::string& method, const std::vector<Value>& args,
                              std::optional<int> target) {
    if (!_room) {
        return false;
    }
    // No target means everyone, which here is this client alone; another actor number cannot be
    // reached.
    if (target && *target != LocalActorNumber) {
        return false;
    }
    // The room has exactly one member, so the front of the list is the caller, which is also the
    // receiver.
    RemoteCall call{method, args, _room->members.front()};
    _listeners.Notify([&call](RoomListener& l) { l.OnRemoteCall(call); });
    return true;
}

}  // namespace Net
