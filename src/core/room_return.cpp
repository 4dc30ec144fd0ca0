/*
 * Keeps in the preferences what a later run needs to go back to its seat: a nickname with its
 * reconnect token, and the last room with its join code. Restore hands the stored pair to the
 * client, KeepToken saves the token once the client has one, and Entered and Forget set and clear
 * the room. Without ownership of the identity, nothing stored is read or written.
 */
#include "core/room_return.hpp"

#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/settings_store.hpp"
#include "net/room_client.hpp"

namespace Core {

namespace {

// A second program on the same settings keeps its own identity out of them.
bool Owned() {
    return Platform::Engine::Current().Settings().OwnsIdentity();
}

}  // namespace

void RoomReturn::Restore(Net::RoomClient& client, const std::string& newNickname) {
    if (!Owned()) {
        client.SetNickname(newNickname);
        return;
    }
    std::string nickname = Platform::Prefs::GetString(PrefsNickname);
    // A nickname whose token never arrived may be bound to a token this client lacks.
    if (nickname.empty() || Platform::Prefs::GetString(PrefsToken).empty()) {
        nickname = newNickname;
        Platform::Prefs::SetString(PrefsNickname, nickname);
        // When just the nickname was missing, a token may still be stored; it must not go out with
        // the new name.
        Platform::Prefs::DeleteKey(PrefsToken);
        Platform::Prefs::Save();
    }
    client.SetNickname(nickname);
    client.SetReconnectToken(Platform::Prefs::GetString(PrefsToken));
}

void RoomReturn::KeepToken(const Net::RoomClient& client) {
    const std::string& token = client.ReconnectToken();
    if (!Owned() || token.empty() || token == Platform::Prefs::GetString(PrefsToken))
        return;
    Platform::Prefs::SetString(PrefsToken, token);
    Platform::Prefs::Save();
}

std::string RoomReturn::LastRoom() {
    return Owned() ? Platform::Prefs::GetString(PrefsLastRoom) : std::string();
}

std::string RoomReturn::LastRoomCode() {
    return Owned() ? Platform::Prefs::GetString(PrefsLastRoomCode) : std::string();
}

void RoomReturn::Entered(const std::string& roomName, const std::string& joinCode) {
    if (!Owned() || (roomName == LastRoom() && joinCode == LastRoomCode()))
        return;
    Platform::Prefs::SetString(PrefsLastRoom, roomName);
    // A room without a code drops the key, or the previous room's code would stay beside the new
    // name.
    if (joinCode.empty())
        Platform::Prefs::DeleteKey(PrefsLastRoomCode);
    else
        Platform::Prefs::SetString(PrefsLastRoomCode, joinCode);
    Platform::Prefs::Save();
}

void RoomReturn::Forget() {
    if (!Owned() || !Platform::Prefs::HasKey(PrefsLastRoom))
        return;
    Platform::Prefs::DeleteKey(PrefsLastRoom);
    Platform::Prefs::DeleteKey(PrefsLastRoomCode);
    Platform::Prefs::Save();
}

}  // namespace Core
