/*
 * Turns a node's room list into one JSON text and back. The writer puts the node and its
 * generation at the top of the document as well as in each room; the reader compares only the top
 * pair with what it expects before it looks at the rooms. Field names and types have to stay the
 * same on both sides, since nodes read each other's lists.
 */
#include "net/cluster/node_rooms.hpp"

#include <nlohmann/json.hpp>

namespace Net::Cluster {

using Json = nlohmann::json;

std::string EncodeNodeRooms(const std::string& node, const std::string& generation,
                            const std::map<std::uint64_t, ServerShared::Listed>& rooms) {
    Json list = Json::array();
    for (const auto& [order, room] : rooms) {
        Json props = Json::array();
        for (const auto& [key, value] : room.lobbyProps) {
            // Each property becomes a two-element array, not an object member, so order and
            // repeated keys survive the trip.
            props.push_back({key, value});
        }
        list.push_back({{"key", room.key},
                        {"node", node},
                        {"gen", generation},
                        {"players", room.players},
                        {"maxPlayers", room.maxPlayers},
                        {"open", room.open},
                        {"entry", room.entry},
                        {"lobbyKeys", room.lobbyKeys},
                        {"lobbyProps", std::move(props)}});
    }
    // The replace handler swaps invalid UTF-8 for a replacement character; by default dump would
    // throw on one bad room name.
    return Json{{"node", node}, {"gen", generation}, {"rooms", std::move(list)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::vector<ServerShared::Remote>> DecodeNodeRooms(const std::string& text,
                                                                 const std::string& node,
                                                                 const std::string& generation) {
    // With exceptions off, a broken text parses to a discarded value, which is no object and so
    // ends at the first test. The later tests rely on that order, as value() needs an object.
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object() || document.value("node", "") != node ||
        document.value("gen", "") != generation || !document.contains("rooms") ||
        !document["rooms"].is_array()) {
        return std::nullopt;
    }
    std::vector<ServerShared::Remote> rooms;
    try {
        for (const Json& entry : document["rooms"]) {
            ServerShared::Remote remote;
            remote.node = node;
            ServerShared::Listed& room = remote.room;
            room.key = entry.at("key").get<std::string>();
            room.players = entry.at("players").get<int>();
            room.maxPlayers = entry.at("maxPlayers").get<int>();
            room.open = entry.at("open").get<bool>();
            room.entry = entry.at("entry").get<std::string>();
            room.lobbyKeys = entry.at("lobbyKeys").get<std::vector<std::string>>();
            for (const Json& prop : entry.at("lobbyProps")) {
                room.lobbyProps.emplace_back(prop.at(0).get<std::string>(),
                                             prop.at(1).get<std::string>());
            }
            rooms.push_back(std::move(remote));
        }
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    return rooms;
}

}  // namespace Net::Cluster
