#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <string>

namespace Net {

// Resolves host, binds the acceptor to host:port (reusing the address; sharing the port with
// other acceptors of this process when reusePort) and listens. Throws std::runtime_error,
// naming what for, when it cannot.
void TcpListen(boost::asio::ip::tcp::acceptor& acceptor, const std::string& host,
               std::uint16_t port, bool reusePort, const std::string& what);

}  // namespace Net
