#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Load {

class LoadRoom;

// One lean WebSocket client of a load room; lives on its worker's thread.
class LoadConnection : public std::enable_shared_from_this<LoadConnection> {
  public:
    using Clock = std::chrono::steady_clock;

    LoadConnection(boost::asio::io_context& io, LoadRoom& room, int seat);

    // From `source` when it is given (the loopback has a whole /8 of them).
    void Connect(const boost::asio::ip::tcp::endpoint& server,
                 std::optional<boost::asio::ip::address> source);
    void Send(std::string text);
    // Sends at the given time (at once when it has passed).
    void SendAt(Clock::time_point when, std::function<std::string()> make);
    void Shutdown();

    int Seat() const { return _seat; }
    // The step of this client's own write in flight and when it was sent (0: none).
    int pendingStep = 0;
    Clock::time_point sentAt;

  private:
    void Read();
    void WriteNext();

    LoadRoom& _room;
    int _seat;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> _ws;
    boost::asio::steady_timer _timer;
    boost::beast::flat_buffer _buffer;
    std::deque<std::string> _queue;
    bool _writing = false;
    bool _open = false;
    bool _dead = false;
};

}  // namespace Load
