#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/server_shared.hpp"

namespace Net::Cluster {

// A node's listed rooms as it writes them to Redis: every entry carries the node and its
// generation (one per start of the node), and its counts as absolute values.
std::string EncodeNodeRooms(const std::string& node, const std::string& generation,
                            const std::map<std::uint64_t, ServerShared::Listed>& rooms);
// Nothing when the text is not such a list or is of another generation than `generation`
// (a list written by an earlier run of the node).
std::optional<std::vector<ServerShared::Remote>> DecodeNodeRooms(const std::string& text,
                                                                 const std::string& node,
                                                                 const std::string& generation);

}  // namespace Net::Cluster
