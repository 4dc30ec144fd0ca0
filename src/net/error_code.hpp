#pragma once

#include <string_view>

namespace Net {

// Why the server refused something. On the wire each code travels as its name (ToString).
enum class ErrorCode {
    None,
    BadMessage,          // not JSON, not an object, or a field missing or of the wrong type
    BadVersion,          // protocol version not spoken by this server
    UnknownType,         // message type not known
    BadValue,            // a property value or argument of a kind the protocol has not
    MessageTooLarge,     // message over the size limit
    KeyTooLong,          // property key or method name over the limit
    StringTooLong,       // string value, room name or nickname over the limit
    ArrayTooLong,        // string array over the limit
    TooManyProperties,   // the room would hold more properties than allowed
    RoomTooLarge,        // the room's properties would take more bytes than allowed
    LobbyPropsTooLarge,  // the room's lobby-listed properties would take more bytes than allowed
    RateLimited,         // the connection sends faster than its budget
    TooManyRooms,        // the server holds as many rooms as allowed
    TooManyConnections,  // the peer address has as many connections as allowed
    NotWelcomed,         // a request before "hello"
    AlreadyWelcomed,     // a second "hello"
    BadNickname,         // empty nickname
    NicknameTaken,       // the nickname belongs to another client (token missing or wrong)
    NicknameInUse,       // the nickname is connected right now
    TooManyNicknames,    // no new nickname now: the table is full or the address made many
    RoomExists,          // create: a room of that name exists
    NoSuchRoom,          // join: no room of that name
    RoomFull,            // join: the room has its maximum players
    RoomClosed,          // join: the room does not take new members
    NoMatchingRoom,      // join random: nothing fits
    NotInRoom,           // a room request outside a room
    AlreadyInRoom,       // create / join while in a room
    NotMaster,           // only the master client may do this
    NoSuchMember,        // no member with that actor number
    Draining,            // create: the server is shutting down and takes no new rooms
    NotConnected,        // client side: no connection to a server
    ReadOnly,            // a server-run room's game keys are written by the server only
    NotSeated,           // move: the sender holds no seat
    StaleStep,           // move: it names another step than the room's
    NotYourTurn,         // move: another seat is on turn
    IllegalMove,         // move: the rules do not allow it now
    BadMove,             // move: not a move of this game (kind unknown, a field missing)
    Unavailable,         // a node of a cluster cannot reach the other nodes' directory now
};

std::string_view ToString(ErrorCode code);
// Unknown names give ErrorCode::BadMessage.
ErrorCode ErrorCodeFromString(std::string_view name);

}  // namespace Net
