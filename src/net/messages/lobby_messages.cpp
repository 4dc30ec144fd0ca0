/*
 * Writes and reads the lobby's messages. Requests are read into a Decoded, which carries an error
 * code for the sender, and the other messages into an optional. The room list is written as text
 * without building a JSON tree: AppendHead, then RoomListEntry::Append for each room with the
 * caller putting the commas between, then AppendTail. RoomList::FromJson reads that text back once
 * it is parsed.
 */
#include "net/messages/lobby_messages.hpp"

#include "net/messages/fields.hpp"
#include "net/protocol.hpp"

namespace Net::Messages {

using Json = nlohmann::json;

Json Hello::ToJson() const {
    Json message = {{"v", Protocol::Version}, {"type", kType}, {"nick", nick}, {"app", app}};
    if (!token.empty()) {
        message["token"] = token;
    }
    return message;
}

Decoded<Hello> Hello::FromJson(const Json& message, const ServerLimits& limits) {
    const std::string* nick = Fields::String(message, "nick");
    if (nick == nullptr || nick->empty()) {
        return {ErrorCode::BadNickname, "nickname missing"};
    }
    // The size is in bytes, so a nickname with multi-byte characters reaches the limit with fewer
    // characters.
    if (nick->size() > limits.maxKeyLength) {
        return {ErrorCode::StringTooLong, "nickname too long"};
    }
    Hello hello;
    hello.nick = *nick;
    // A missing app, or one that is no string, stays empty and does not fail the hello.
    if (const std::string* app = Fields::String(message, "app")) {
        hello.app = *app;
    }
    if (const std::string* token = Fields::String(message, "token")) {
        hello.token = *token;
    }
    return hello;
}

Json Welcome::ToJson() const {
    Json message = {{"v", Protocol::Version}, {"type", kType}, {"nick", nick}};
    if (token) {
        message["token"] = *token;
    }
    return message;
}

std::optional<Welcome> Welcome::FromJson(const Json& message) {
    Welcome welcome;
    if (const std::string* nick = Fields::String(message, "nick")) {
        welcome.nick = *nick;
    }
    // Unlike in Hello, a token that is present but no string, null included, fails the whole
    // message. An absent one leaves the optional empty.
    if (auto token = message.find("token"); token != message.end()) {
        if (!token->is_string()) {
            return std::nullopt;
        }
        welcome.token = token->get<std::string>();
    }
    return welcome;
}

Json ListRooms::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"from", from}};
}

Decoded<ListRooms> ListRooms::FromJson(const Json& message) {
    auto from = Fields::Int(message, "from");
    // The field is required, even for the first page. A negative number would become a huge index
    // in the cast to size_t.
    if (!from || *from < 0) {
        return {ErrorCode::BadMessage, "from must be 0 or more"};
    }
    return ListRooms{static_cast<std::size_t>(*from)};
}

std::optional<RoomList> RoomList::FromJson(const Json& message) {
    auto rooms = message.find("rooms");
    if (rooms == message.end() || !rooms->is_array()) {
        return std::nullopt;
    }
    RoomList list;
    // The writer leaves out both numbers when they are 0, so a missing one reads as 0.
    list.from = message.value("from", std::size_t{0});
    list.more = message.value("more", std::size_t{0});
    for (const Json& entry : *rooms) {
        const std::string* name = Fields::String(entry, "name");
        auto players = Fields::Int(entry, "players");
        auto maxPlayers = Fields::Int(entry, "maxPlayers");
        auto props = entry.find("props");
        // One bad entry discards the whole list, so a caller never gets part of it.
        if (name == nullptr || !players || !maxPlayers || props == entry.end()) {
            return std::nullopt;
        }
        list.rooms.push_back({*name, static_cast<int>(*players), static_cast<int>(*maxPlayers),
                              entry.value("open", true), Protocol::PropertiesFromJson(*props)});
    }
    return list;
}

void RoomList::AppendHead(std::string& out, std::size_t from) {
    out += R"({"v":)" + std::to_string(Protocol::Version) + R"(,"type":"roomList",)";
    if (from > 0) {
        out += R"("from":)" + std::to_string(from) + ',';
    }
    out += R"("rooms":[)";
}

// With more at 5 the text ends in ],"more":5} and with 0 in ]}.
void RoomList::AppendTail(std::string& out, std::size_t more) {
    out += ']';
    if (more > 0) {
        out += R"(,"more":)" + std::to_string(more);
    }
    out += '}';
}

void RoomListEntry::Append(std::string& out, std::string_view name, std::size_t players,
                           int maxPlayers, bool open, const std::vector<Property>& props) {
    out += R"({"name":)";
    // dump() adds the quotes and escapes, so a quote or backslash in the name cannot end the
    // string early. It throws when the name is not valid UTF-8.
    out += Json(name).dump();
    out += R"(,"players":)" + std::to_string(players);
    out += R"(,"maxPlayers":)" + std::to_string(maxPlayers);
    out += open ? R"(,"open":true)" : R"(,"open":false)";
    out += R"(,"props":{)";
    bool first = true;
    for (const Property& property : props) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += Json(property.key).dump();
        out += ':';
        // Copied unchanged, so the text must already be valid JSON, a string with its quotes;
        // dumping it here would encode it twice.
        out += property.text;
    }
    out += "}}";
}

Json Draining::ToJson() const {
    return {{"v", Protocol::Version}, {"type", kType}, {"seconds", seconds}};
}

std::optional<Draining> Draining::FromJson(const Json& message) {
    auto seconds = Fields::Int(message, "seconds");
    if (!seconds) {
        return std::nullopt;
    }
    return Draining{static_cast<int>(*seconds)};
}

}  // namespace Net::Messages
