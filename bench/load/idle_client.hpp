#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <string>

namespace Load {

// A client that says hello and then only listens, as a player sitting in the lobby does: what
// the server pays for one such connection is its memory.
class IdleClient : public std::enable_shared_from_this<IdleClient> {
  public:
    IdleClient(boost::asio::io_context& io, std::string nickname, std::atomic<int>& welcomed);

    // From a loopback address of its own, so that per-address limits stay out of the way.
    void Connect(const boost::asio::ip::tcp::endpoint& server,
                 const boost::asio::ip::address& source);
    void Shutdown();

  private:
    void Read();

    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> _ws;
    boost::beast::flat_buffer _buffer;
    std::string _hello;
    std::atomic<int>& _welcomed;
    bool _greeted = false;
};

}  // namespace Load
