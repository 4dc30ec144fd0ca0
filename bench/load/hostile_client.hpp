#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "load/load_stats.hpp"

namespace Load {

// A client that misbehaves against the room server, from its own loopback address, for as long
// as the run lasts; whenever the server closes it, it comes back.
class HostileClient : public std::enable_shared_from_this<HostileClient> {
  public:
    enum class Kind {
        Pinger,      // pings without end and never reads its pongs
        NonReader,   // says hello, then sits in the lobby and never reads
        HalfOpen,    // opens sockets and never finishes the HTTP upgrade
        Garbage,     // sends junk: bad JSON, unknown types, text that is not UTF-8
        RoomChurn,   // creates listed rooms and leaves them as fast as it may
        HugeWrites,  // fills its room with the largest writes a message carries
    };
    static constexpr int kKinds = 6;
    static const char* Name(Kind kind);

    HostileClient(boost::asio::io_context& io, Kind kind, int index,
                  boost::asio::ip::address source, boost::asio::ip::tcp::endpoint server,
                  const std::atomic<Phase>& phase);

    void Start();
    void Stop();
    // How often the server ended this client's connections.
    std::uint64_t Reconnects() const { return _reconnects; }

  private:
    using Socket = boost::asio::ip::tcp::socket;
    using Stream = boost::beast::websocket::stream<Socket>;

    void Connect();
    void Opened();
    void Again();
    void HalfOpenMore();
    void ReadAndDrop();
    void Tick();
    void SendText(std::string text);
    void WriteNext();
    void SendRaw(std::shared_ptr<std::string> bytes);
    std::string NextMessage();

    boost::asio::io_context& _io;
    Kind _kind;
    int _index;
    boost::asio::ip::address _source;
    boost::asio::ip::tcp::endpoint _server;
    const std::atomic<Phase>& _phase;
    std::unique_ptr<Stream> _ws;
    std::vector<std::unique_ptr<Socket>> _halfOpen;
    boost::asio::steady_timer _timer;
    std::deque<std::string> _queue;
    std::mt19937 _random;
    std::uint64_t _generation = 0;  // of the connection; callbacks of older ones do nothing
    std::uint64_t _reconnects = 0;
    std::uint64_t _sent = 0;
    bool _writing = false;
    bool _stopped = false;
};

}  // namespace Load
