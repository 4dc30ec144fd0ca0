#pragma once

#include <string>

#include "net/cluster/cluster_node.hpp"
#include "net/ws/room_server.hpp"

namespace Server {

// The room server's figures in the Prometheus text format, per loop and labelled with the
// node; nothing in it names a player or a room.
std::string MetricsPage(Net::RoomServer& server, const std::string& node, bool ready, bool draining,
                        const Net::Cluster::ClusterNode* cluster = nullptr);

}  // namespace Server
