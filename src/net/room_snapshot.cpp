/*
 * Turns a room snapshot into a JSON object and back. ToJson parses the stored property texts so
 * that they nest as real JSON, and FromJson encodes them again. Name, size and properties are
 * required; the other fields have defaults, so a record without them can still be read.
 */
#include "net/room_snapshot.hpp"

#include <nlohmann/json.hpp>

namespace Net {

nlohmann::json RoomSnapshot::ToJson() const {
    nlohmann::json props = nlohmann::json::object();
    // parse() throws on a text that is not JSON, so the properties have to hold encoded values.
    for (const auto& [key, text] : properties)
        props[key] = nlohmann::json::parse(text);
    nlohmann::json json = {{"name", name},
                           {"maxPlayers", maxPlayers},
                           {"visible", visible},
                           {"open", open},
                           {"lobbyProps", lobbyKeys},
                           {"props", std::move(props)},
                           {"master", masterNickname},
                           {"nextActor", nextActor}};
    if (!code.empty())
        json["code"] = code;
    return json;
}

std::optional<RoomSnapshot> RoomSnapshot::FromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    auto name = json.find("name");
    auto maxPlayers = json.find("maxPlayers");
    auto props = json.find("props");
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
        maxPlayers == json.end() || !maxPlayers->is_number_integer() || props == json.end() ||
        !props->is_object())
        return std::nullopt;
    RoomSnapshot room;
    room.name = name->get<std::string>();
    if (auto code = json.find("code"); code != json.end() && code->is_string())
        room.code = code->get<std::string>();
    room.maxPlayers = maxPlayers->get<int>();
    // A missing key takes the default, but one of the wrong type makes value() throw;
    // RoomJournal::Load catches that line by line.
    room.visible = json.value("visible", true);
    room.open = json.value("open", true);
    if (auto keys = json.find("lobbyProps"); keys != json.end() && keys->is_array())
        for (const auto& key : *keys)
            if (key.is_string())
                room.lobbyKeys.push_back(key.get<std::string>());
    // nlohmann's default object iterates in key order, which gives the order the properties are
    // kept in. A null stands for an absent key and is left out.
    for (const auto& [key, value] : props->items())
        if (!value.is_null())
            room.properties.emplace_back(key, value.dump());
    room.masterNickname = json.value("master", std::string());
    room.nextActor = json.value("nextActor", 1);
    return room;
}

}  // namespace Net
