#pragma once

#include <string>

namespace Net {
class RoomClient;
}

namespace Core {

// What lets a player whose program stopped go back to its seat: the nickname and the server's
// token for it, kept in the settings (the settings file is readable by its user only), and the
// online room the player is in until it leaves it on purpose.
class RoomReturn {
  public:
    static constexpr const char* PrefsNickname = "nickname";
    static constexpr const char* PrefsToken = "reconnectToken";
    static constexpr const char* PrefsLastRoom = "lastRoom";
    static constexpr const char* PrefsLastRoomCode = "lastRoomCode";

    // Gives the client the stored nickname and token, or a new nickname (then stored).
    static void Restore(Net::RoomClient& client, const std::string& newNickname);
    // Stores the token the server bound to the nickname, once the client has one.
    static void KeepToken(const Net::RoomClient& client);

    // The online room the player is in, "" for none.
    static std::string LastRoom();
    // Its join code, "" for none.
    static std::string LastRoomCode();
    static void Entered(const std::string& roomName, const std::string& joinCode = {});
    // Left on purpose (or the room is gone): nothing to go back to.
    static void Forget();
};

}  // namespace Core
