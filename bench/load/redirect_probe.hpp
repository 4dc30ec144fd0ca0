#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <string>
#include <vector>

namespace Load {

// How long a join by name takes when the room lives on the node asked (`direct`) and when it
// lives on another node, which answers redirect, so the client connects there, says hello
// again and joins with the ticket (`redirected`), one sample per room, in microseconds.
struct JoinTimes {
    std::vector<double> direct;
    std::vector<double> redirected;
    int failures = 0;
};

// `owner` is the rooms' node, `other` a node of the same cluster.
JoinTimes ProbeRedirects(const boost::asio::ip::tcp::endpoint& owner,
                         const boost::asio::ip::tcp::endpoint& other, const std::string& runName,
                         int samples);

}  // namespace Load
