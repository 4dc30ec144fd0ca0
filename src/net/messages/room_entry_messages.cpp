/*
 * Converts the requests and answers for entering and leaving a room to JSON and back. Create, Join
 * and JoinRandom are read against the server's limits and give an error code with a text when
 * refused, while Joined, the server's answer, is read without limits and simply gives nothing when
 * malformed. Create and Join share one rule for join codes. In each reader the first failed check
 * returns, so the order of the checks decides which error the sender sees.
 */
#include "net/messages/room_entry_messages.hpp"

#include "net/messages/fields.hpp"
#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

// The empty optional means the code is acceptable. The type test comes first because get_ref needs
// a string, and the length is counted in bytes, not characters.
std::optional<std::pair<ErrorCode, std::string>> JoinCodeRefusal(const Json& field,
                                                                 const ServerLimits& limits) {
    if (!field.is_string() || field.get_ref<const std::string&>().empty()) {
        return std::pair{ErrorCode::BadMessage, std::string("code must be a non-empty string")};
    }
    const std::string& code = field.get_ref<const std::string&>();
    if (code.size() > limits.maxKeyLength) {
        return std::pair{ErrorCode::StringTooLong, std::string("code too long")};
    }
    if (code.find('\0') != std::string::npos) {
        return std::pair{ErrorCode::BadValue, std::string("code holds a NUL character")};
    }
    return std::nullopt;
}

Json Create::ToJson() const {
    // Asking for an authority raises the message to version 2; other creates carry the common
    // protocol version.
    Json message = {{"v", authority ? 2 : Protocol::Version},
                    {"type", kType},
                    {"maxPlayers", maxPlayers},
                    {"visible", visible},
                    {"open", open},
                    {"props", props},
                    {"lobbyProps", lobbyProps}};
    if (room) {
        message["room"] = *room;
    }
    // One field carries both wishes: a string is the creator's own code, true asks the server to
    // make one. A chosen code wins when both are set, and with neither the field is left out.
    if (!code.empty()) {
        message["code"] = code;
    } else if (makeCode) {
        message["code"] = true;
    }
    if (authority) {
        message["authority"] = authority->ToJson();
    }
    return message;
}

// Fills a Create that starts from the member defaults, so fields the sender leaves out keep them:
// visible and open stay true, props stays an empty object. Only maxPlayers has to be given.
Decoded<Create> Create::FromJson(const Json& message, const ServerLimits& limits) {
    Create create;
    if (const Json* field = Fields::Given(message, "room")) {
        if (!field->is_string() || field->get_ref<const std::string&>().empty()) {
            return {ErrorCode::BadMessage, "room name must be a non-empty string"};
        }
        const std::string& name = field->get_ref<const std::string&>();
        if (name.size() > limits.maxStringLength) {
            return {ErrorCode::StringTooLong, "room name too long"};
        }
        if (name.find('\0') != std::string::npos) {
            return {ErrorCode::BadValue, "room name holds a NUL character"};
        }
        create.room = name;
    }
    if (const Json* field = Fields::Given(message, "code")) {
        // A boolean must be handled before JoinCodeRefusal, which accepts strings only. False has
        // the same effect as leaving the field out.
        if (field->is_boolean()) {
            create.makeCode = field->get<bool>();
        } else if (auto refusal = JoinCodeRefusal(*field, limits)) {
            return {refusal->first, std::move(refusal->second)};
        } else {
            create.code = field->get<std::string>();
        }
    }
    // A missing number is refused like one out of range. The comparison is made on the wide value
    // before the cast to int, so a huge number cannot wrap into the range; with a limit of 8, both
    // 0 and 9 are refused.
    auto maxPlayers = Fields::Int(message, "maxPlayers");
    if (!maxPlayers || *maxPlayers < 1 ||
        *maxPlayers > static_cast<std::int64_t>(limits.maxMembersPerRoom)) {
        return {ErrorCode::BadValue,
                "maxPlayers must be 1 to " + std::to_string(limits.maxMembersPerRoom)};
    }
    create.maxPlayers = static_cast<int>(*maxPlayers);
    // Unlike the fields read through Given, these are looked up directly, so an explicit null is
    // refused as not being a bool.
    for (auto [flag, target] :
         {std::pair{"visible", &create.visible}, std::pair{"open", &create.open}}) {
        if (auto field = message.find(flag); field != message.end()) {
            if (!field->is_boolean()) {
                return {ErrorCode::BadMessage, std::string(flag) + " must be a bool"};
            }
            *target = field->get<bool>();
        }
    }
    if (auto field = message.find("props"); field != message.end()) {
        // CheckProperties judges the set as such; the count allowed in a room is a separate limit
        // with its own error. The JSON is kept as received, without conversion to a PropertySet.
        if (ErrorCode code = Protocol::CheckProperties(*field, limits); code != ErrorCode::None) {
            return {code, "bad room properties"};
        }
        if (field->size() > limits.maxPropertiesPerRoom) {
            return {ErrorCode::TooManyProperties, "too many room properties"};
        }
        create.props = *field;
    }
    if (auto field = message.find("lobbyProps"); field != message.end()) {
        // The size is tested before repeats are removed: with a limit of 3, ["a","a","b","c"] is
        // refused although it names three keys. This also bounds the repeated search below.
        if (!field->is_array() || field->size() > limits.maxPropertiesPerRoom) {
            return {ErrorCode::BadMessage, "lobbyProps must be an array of keys"};
        }
        for (const auto& key : *field) {
            if (!key.is_string() ||
                key.get_ref<const std::string&>().size() > limits.maxKeyLength) {
                return {ErrorCode::BadMessage, "lobbyProps must be an array of keys"};
            }
            const std::string& listed = key.get_ref<const std::string&>();
            // Keeps the first appearance and its place: ["score","map","score"] becomes
            // ["score","map"].
            if (std::find(create.lobbyProps.begin(), create.lobbyProps.end(), listed) ==
                create.lobbyProps.end()) {
                create.lobbyProps.push_back(listed);
            }
        }
    }
    if (const Json* field = Fields::Given(message, "authority")) {
        // An authority that was given but cannot be read refuses the whole create, so the sender
        // does not get an ordinary room in place of the one it asked for.
        create.authority = AuthorityRequest::FromJson(*field);
        if (!create.authority) {
            return {ErrorCode::BadMessage, "authority must name a game and a speed of 0 or 1"};
        }
    }
    return create;
}

Json Join::ToJson() const {
    Json message = {{"v", Protocol::Version}, {"type", kType}, {"room", room}};
    // Empty stands for "none" in both members, so an empty code or ticket is not sent. Sending ""
    // for the code would be refused by JoinCodeRefusal on the other side.
    if (!code.empty()) {
        message["code"] = code;
    }
    if (!ticket.empty()) {
        message["ticket"] = ticket;
    }
    return message;
}

// The room name is the one required field. A code that is given must pass the same rule as in
// Create; whether it opens the room is not decided here.
Decoded<Join> Join::FromJson(const Json& message, const ServerLimits& limits) {
    const std::string* room = Fields::String(message, "room");
    if (room == nullptr) {
        return {ErrorCode::BadMessage, "room name missing"};
    }
    Join join;
    join.room = *room;
    if (const Json* field = Fields::Given(message, "code")) {
        if (auto refusal = JoinCodeRefusal(*field, limits)) {
            return {refusal->first, std::move(refusal->second)};
        }
        join.code = field->get<std::string>();
    }
    // A ticket that cannot be read as a string is treated as absent, and the join goes on as one
    // without a ticket.
    if (const std::string* ticket = Fields::String(message, "ticket")) {
        join.ticket = *ticket;
    }
    return join;
}

Json JoinRandom::ToJson() const {
    return {{"v", Protocol::Version},
            {"type", kType},
            {"expected", expected},
            {"maxPlayers", maxPlayers}};
}

Decoded<JoinRandom> JoinRandom::FromJson(const Json& message, const ServerLimits& limits) {
    JoinRandom join;
    // Without expected properties the filter stays an empty object; when given, it must pass the
    // same check as a property write.
    if (auto field = message.find("expected"); field != message.end()) {
        if (ErrorCode code = Protocol::CheckProperties(*field, limits); code != ErrorCode::None) {
            return {code, "bad expected properties"};
        }
        join.expected = *field;
    }
    // No usable number becomes 0, which stands for any size, so this field never causes a refusal.
    join.maxPlayers = Fields::Int(message, "maxPlayers").value_or(0);
    return join;
}

Json Leave::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}};
}

Json Left::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}};
}

// The member's own actor number and the created flag sit at the top level; what describes the room
// itself goes into the nested "room" object, where FromJson looks for it.
Json Joined::ToJson() const {
    Json list = Json::array();
    for (const Member& member : members) {
        list.push_back({{"actor", member.actor}, {"nick", member.nick}});
    }
    Json message = {{"v", Protocol::Version},
                    {"type", kType},
                    {"created", created},
                    {"actor", actor},
                    {"room",
                     {{"name", name},
                      {"maxPlayers", maxPlayers},
                      {"visible", visible},
                      {"open", open},
                      {"master", master},
                      {"members", std::move(list)},
                      {"props", props}}}};
    // Code and authority are added to the nested object afterwards because they appear only when
    // the room has them; the reader takes their absence as none.
    if (!code.empty()) {
        message["room"]["code"] = code;
    }
    if (authority) {
        message["room"]["authority"] = authority->ToJson();
    }
    return message;
}

// Gives a complete Joined or nothing: one unreadable member or required field drops the whole
// answer, so a client does not enter a half-known room.
std::optional<Joined> Joined::FromJson(const Json& message) {
    auto room = message.find("room");
    auto actor = Fields::Int(message, "actor");
    if (room == message.end() || !room->is_object() || !actor) {
        return std::nullopt;
    }
    Joined joined;
    // An answer without this flag counts as joining an existing room.
    joined.created = message.value("created", false);
    joined.actor = static_cast<int>(*actor);
    const std::string* name = Fields::String(*room, "name");
    auto maxPlayers = Fields::Int(*room, "maxPlayers");
    auto visible = Fields::Bool(*room, "visible");
    auto open = Fields::Bool(*room, "open");
    auto master = Fields::Int(*room, "master");
    auto members = room->find("members");
    auto props = room->find("props");
    // The tests run left to right, so each iterator is compared with end before it is used. After
    // this block the pointers and optionals may be dereferenced freely.
    if (name == nullptr || !maxPlayers || !visible || !open || !master || members == room->end() ||
        !members->is_array() || props == room->end() || !props->is_object()) {
        return std::nullopt;
    }
    joined.name = *name;
    joined.maxPlayers = static_cast<int>(*maxPlayers);
    joined.visible = *visible;
    joined.open = *open;
    joined.master = static_cast<int>(*master);
    for (const Json& member : *members) {
        auto memberActor = Fields::Int(member, "actor");
        const std::string* nick = Fields::String(member, "nick");
        if (!memberActor || nick == nullptr) {
            return std::nullopt;
        }
        // Appending in array order keeps the joining order that Joined::members promises.
        joined.members.push_back({static_cast<int>(*memberActor), *nick});
    }
    joined.props = *props;
    if (const std::string* code = Fields::String(*room, "code")) {
        joined.code = *code;
    }
    // Absent means the server runs no game in the room; present but unreadable makes the whole
    // answer invalid.
    if (auto authority = room->find("authority"); authority != room->end()) {
        joined.authority = AuthorityRequest::FromJson(*authority);
        if (!joined.authority) {
            return std::nullopt;
        }
    }
    return joined;
}

}  // namespace Net::Messages
