/*
 * Translates error codes to the names they carry on the wire and back again. One direction is a
 * switch, the other a search through a table of pairs, and the two lists share nothing. A new code
 * therefore needs a line in both, spelled alike, so that turning a code into text and back gives
 * the same code. Neither direction reports failure: whatever is not recognised comes out as the
 * bad-message code. There is no mutable state, so both functions can be called from several
 * threads at once.
 */
#include "net/error_code.hpp"

#include <array>
#include <utility>

namespace Net {

// Each name is a string literal, so the returned view stays valid for the whole run and the caller
// has nothing to keep alive. The names are part of the protocol: changing one here makes a peer
// that still has the old table read that refusal as BadMessage.
std::string_view ToString(ErrorCode code) {
    // Without a default label, compilers that warn about unhandled enumerators can point out a
    // code that was added to the enum but not here.
    switch (code) {
        case ErrorCode::None:
            return "none";
        case ErrorCode::BadMessage:
            return "badMessage";
        case ErrorCode::BadVersion:
            return "badVersion";
        case ErrorCode::UnknownType:
            return "unknownType";
        case ErrorCode::BadValue:
            return "badValue";
        case ErrorCode::MessageTooLarge:
            return "messageTooLarge";
        case ErrorCode::KeyTooLong:
            return "keyTooLong";
        case ErrorCode::StringTooLong:
            return "stringTooLong";
        case ErrorCode::ArrayTooLong:
            return "arrayTooLong";
        case ErrorCode::TooManyProperties:
            return "tooManyProperties";
        case ErrorCode::RoomTooLarge:
            return "roomTooLarge";
        case ErrorCode::LobbyPropsTooLarge:
            return "lobbyPropsTooLarge";
        case ErrorCode::RateLimited:
            return "rateLimited";
        case ErrorCode::TooManyRooms:
            return "tooManyRooms";
        case ErrorCode::TooManyConnections:
            return "tooManyConnections";
        case ErrorCode::NotWelcomed:
            return "notWelcomed";
        case ErrorCode::AlreadyWelcomed:
            return "alreadyWelcomed";
        case ErrorCode::BadNickname:
            return "badNickname";
        case ErrorCode::NicknameTaken:
            return "nicknameTaken";
        case ErrorCode::NicknameInUse:
            return "nicknameInUse";
        case ErrorCode::TooManyNicknames:
            return "tooManyNicknames";
        case ErrorCode::RoomExists:
            return "roomExists";
        case ErrorCode::NoSuchRoom:
            return "noSuchRoom";
        case ErrorCode::RoomFull:
            return "roomFull";
        case ErrorCode::RoomClosed:
            return "roomClosed";
        case ErrorCode::NoMatchingRoom:
            return "noMatchingRoom";
        case ErrorCode::NotInRoom:
            return "notInRoom";
        case ErrorCode::AlreadyInRoom:
            return "alreadyInRoom";
        case ErrorCode::NotMaster:
            return "notMaster";
        case ErrorCode::NoSuchMember:
            return "noSuchMember";
        case ErrorCode::Draining:
            return "draining";
        case ErrorCode::Unavailable:
            return "unavailable";
        case ErrorCode::NotConnected:
            return "notConnected";
        case ErrorCode::ReadOnly:
            return "readOnly";
        case ErrorCode::NotSeated:
            return "notSeated";
        case ErrorCode::StaleStep:
            return "staleStep";
        case ErrorCode::NotYourTurn:
            return "notYourTurn";
        case ErrorCode::IllegalMove:
            return "illegalMove";
        case ErrorCode::BadMove:
            return "badMove";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to ErrorCode; it
    // still yields a name the reverse lookup knows.
    return "badMessage";
}

// The match is exact and case-sensitive: "roomFull" gives RoomFull, while "RoomFull" or an empty
// name runs through the whole table and gives BadMessage.
ErrorCode ErrorCodeFromString(std::string_view name) {
    // Built at compile time, so a call sets nothing up. The order of the pairs does not affect the
    // result as long as the names stay distinct. Nothing checks the table against the enum: a code
    // left out here still compiles, but its name is then read as BadMessage.
    static constexpr std::pair<std::string_view, ErrorCode> names[] = {
        {"none", ErrorCode::None},
        {"badMessage", ErrorCode::BadMessage},
        {"badVersion", ErrorCode::BadVersion},
        {"unknownType", ErrorCode::UnknownType},
        {"badValue", ErrorCode::BadValue},
        {"messageTooLarge", ErrorCode::MessageTooLarge},
        {"keyTooLong", ErrorCode::KeyTooLong},
        {"stringTooLong", ErrorCode::StringTooLong},
        {"arrayTooLong", ErrorCode::ArrayTooLong},
        {"tooManyProperties", ErrorCode::TooManyProperties},
        {"roomTooLarge", ErrorCode::RoomTooLarge},
        {"lobbyPropsTooLarge", ErrorCode::LobbyPropsTooLarge},
        {"rateLimited", ErrorCode::RateLimited},
        {"tooManyRooms", ErrorCode::TooManyRooms},
        {"tooManyConnections", ErrorCode::TooManyConnections},
        {"notWelcomed", ErrorCode::NotWelcomed},
        {"alreadyWelcomed", ErrorCode::AlreadyWelcomed},
        {"badNickname", ErrorCode::BadNickname},
        {"nicknameTaken", ErrorCode::NicknameTaken},
        {"nicknameInUse", ErrorCode::NicknameInUse},
        {"tooManyNicknames", ErrorCode::TooManyNicknames},
        {"roomExists", ErrorCode::RoomExists},
        {"noSuchRoom", ErrorCode::NoSuchRoom},
        {"roomFull", ErrorCode::RoomFull},
        {"roomClosed", ErrorCode::RoomClosed},
        {"noMatchingRoom", ErrorCode::NoMatchingRoom},
        {"notInRoom", ErrorCode::NotInRoom},
        {"alreadyInRoom", ErrorCode::AlreadyInRoom},
        {"notMaster", ErrorCode::NotMaster},
        {"noSuchMember", ErrorCode::NoSuchMember},
        {"draining", ErrorCode::Draining},
        {"notConnected", ErrorCode::NotConnected},
        {"readOnly", ErrorCode::ReadOnly},
        {"notSeated", ErrorCode::NotSeated},
        {"staleStep", ErrorCode::StaleStep},
        {"notYourTurn", ErrorCode::NotYourTurn},
        {"illegalMove", ErrorCode::IllegalMove},
        {"badMove", ErrorCode::BadMove},
        {"unavailable", ErrorCode::Unavailable}};
    for (const auto& [text, code] : names) {
        if (text == name) {
            return code;
        }
    }
    // A caller cannot tell an unknown name from a real "badMessage", since both end in the same
    // code.
    return ErrorCode::BadMessage;
}

}  // namespace Net
