/*
 * Takes an acceptor through resolve, open, options, bind and listen. The steps after resolving
 * share one error code: the first failure skips the rest and ends up in the exception's text.
 */
#include "net/ws/tcp_listen.hpp"

#include <stdexcept>

namespace Net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

void TcpListen(tcp::acceptor& acceptor, const std::string& host, std::uint16_t port, bool reusePort,
               const std::string& what) {
    boost::system::error_code error;
    tcp::resolver resolver(acceptor.get_executor());
    const auto results =
        resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || results.empty()) {
        throw std::runtime_error("cannot resolve " + host + ": " + error.message());
    }
    // Only the first address found is used, and its protocol decides between an IPv4 and an IPv6
    // socket.
    const tcp::endpoint endpoint = results.begin()->endpoint();
    acceptor.open(endpoint.protocol(), error);
    // Both options have to be set before bind, which is when the kernel looks at them.
    if (!error) {
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error && reusePort) {
        using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
        acceptor.set_option(ReusePort(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + what +
                                 ": " + error.message());
    }
}

}  // namespace Net
