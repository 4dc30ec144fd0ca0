#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Net::Cluster {

// How a node finds its cluster and tells the others where it is.
struct ClusterSettings {
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    // HOST:PORT clients of other nodes are sent to; also this node's id in the cluster.
    std::string publicAddress;
    // A node that has not renewed its lease for this long is gone, its rooms with it.
    int leaseMs = 3000;
    // How often the other nodes' rooms are read.
    int pollMs = 250;
    // How long a seat reserved for a redirected player is kept.
    double reservationSeconds = 10;
    // How long a node waits for another node's answer to a reservation.
    int answerMs = 3000;

    // redis://HOST:PORT (the port may be left out). Nothing when it is not such an address.
    static std::optional<ClusterSettings> FromUrl(std::string_view url);
};

}  // namespace Net::Cluster
