#pragma once

#include <cstddef>

namespace Net {

// Bounds that keep one misbehaving client from growing the server or stalling others.
// Every limit that is hit is answered with an error message (or, for the send queue, by closing
// that one connection); nothing else on the server is affected.
struct ServerLimits {
    std::size_t maxMessageBytes = 64 * 1024;    // one incoming JSON message
    std::size_t maxPropertiesPerRoom = 512;     // custom properties held by one room
    std::size_t maxKeyLength = 64;              // property keys, remote-call method names
    std::size_t maxStringLength = 2048;         // string values, room names, nicknames
    std::size_t maxArrayLength = 256;           // elements of a string array value
    std::size_t maxRooms = 10000;               // rooms on the server at once
    std::size_t maxMembersPerRoom = 16;         // upper bound for a room's maximum players
    std::size_t maxConnectionsPerAddress = 64;  // open connections from one peer address
    // Remembered nickname bindings. A full table refuses new nicknames; none is dropped early.
    std::size_t maxNicknames = 100000;
    std::size_t nicknameIdleDays = 30;  // a nickname unused this long is forgotten
    std::size_t newNicknamesPerAddressPerHour = 200;
    // Bytes a connection may have waiting to be written. The core closes a connection whose
    // output within one batch exceeds it; the transport closes one whose write queue does.
    std::size_t maxSendQueueBytes = 4 * 1024 * 1024;

    // Keys and encoded values of one room's properties together.
    std::size_t maxRoomPropertyBytes = 256 * 1024;
    // Keys and encoded values of the lobby-listed properties of one room.
    std::size_t maxLobbyPropertyBytes = 1024;
    // Rooms that exist at once and were created from one address, or by one nickname.
    std::size_t maxRoomsPerAddress = 16;
    std::size_t maxRoomsPerNickname = 4;
    // Rooms at once that the room list leaves out (invisible, or with a join code): they can
    // never take the whole room table.
    std::size_t maxInvisibleRooms = 5000;
    // One room-list message; it holds the oldest visible rooms that fit.
    std::size_t maxRoomListBytes = 256 * 1024;
    // Incoming messages of one connection: a steady rate and a burst, in messages and bytes.
    std::size_t messagesPerSecond = 50;
    std::size_t messageBurst = 200;
    std::size_t bytesPerSecond = 256 * 1024;
    std::size_t byteBurst = 1024 * 1024;
    // Messages refused for the rate within ten seconds after which the connection is closed.
    std::size_t maxRateLimited = 100;
};

}  // namespace Net
