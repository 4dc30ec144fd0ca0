/*
 * Turns recorded JSON runs into room properties for the rules tests and prints rooms for failure
 * messages. ReadTranscript reads a file line by line and converts each object through ToRoom and
 * ToRoomValue. A test can then replay the writes in order onto the created room with ApplyWrite,
 * which treats null as removal.
 */
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/room_value.hpp"

namespace RulesTest {

// A room value from the transcript's JSON (null, integer, bool, text, list of texts).
inline Rules::RoomValue ToRoomValue(const nlohmann::json& value) {
    if (value.is_null())
        return std::monostate{};
    if (value.is_boolean())
        return value.get<bool>();
    // Numbers with a fraction are not integers here and end at the throw below, as objects do.
    if (value.is_number_integer())
        return value.get<std::int32_t>();
    if (value.is_string())
        return value.get<std::string>();
    // An element that is not text makes the conversion itself throw.
    if (value.is_array())
        return value.get<std::vector<std::string>>();
    throw std::invalid_argument("not a room value: " + value.dump());
}

inline Rules::RoomProperties ToRoom(const nlohmann::json& object) {
    Rules::RoomProperties props;
    // Null values are kept as entries, since ApplyWrite needs them to know which keys to remove.
    for (const auto& [key, value] : object.items())
        props[key] = ToRoomValue(value);
    return props;
}

// The room's copy after a write: a null value removes the key.
inline void ApplyWrite(Rules::RoomProperties& room, const Rules::RoomProperties& write) {
    // Keys the write does not name keep their value.
    for (const auto& [key, value] : write) {
        if (std::holds_alternative<std::monostate>(value))
            room.erase(key);
        else
            room[key] = value;
    }
}

inline std::string Show(const Rules::RoomValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Text is quoted, so the string "1" and the number 1 look different in a message. The
            // last branch is the list of texts.
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<T, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return std::to_string(v);
            else {
                std::string text = "[";
                // A length above 1 means something already follows the bracket, so a comma is due:
                // two cards give [0-1,2-5].
                for (const auto& s : v)
                    text += (text.size() > 1 ? "," : "") + s;
                return text + "]";
            }
        },
        value);
}

inline std::string Show(const Rules::RoomProperties& props) {
    std::string text = "{";
    for (const auto& [key, value] : props)
        text += " " + key + "=" + Show(value);
    return text + " }";
}

// A recorded run: the room it was created with, its seats and every applied write in order.
struct Transcript {
    // Both stay at their defaults, an empty room and 0 seats, when no line of the file has a
    // "create" entry.
    Rules::RoomProperties create;
    int players = 0;
    std::vector<Rules::RoomProperties> writes;
};

inline Transcript ReadTranscript(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    Transcript transcript;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // Each line is a JSON document of its own. A line without "create" must have "props", as
        // at() throws on a missing key.
        const auto json = nlohmann::json::parse(line);
        if (json.contains("create")) {
            transcript.create = ToRoom(json.at("create"));
            transcript.players = json.at("maxPlayers").get<int>();
        } else {
            transcript.writes.push_back(ToRoom(json.at("props")));
        }
    }
    return transcript;
}

}  // namespace RulesTest
