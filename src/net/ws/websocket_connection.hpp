#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/connection_sink.hpp"
#include "net/token_bucket.hpp"
#include "net/ws/websocket_frame_reader.hpp"
#include "net/ws/websocket_frame_writer.hpp"

namespace Net {

class WebSocketServer;

// One accepted socket of a WebSocketServer: the handshake, the frame reader, and the send queue
// that is written out in one gather-write per turn. Lives on the server thread only.
class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection> {
  public:
    WebSocketConnection(WebSocketServer& server, ConnectionId id,
                        boost::asio::ip::tcp::socket socket, std::string peerAddress);

    void Start();
    // Queues a text frame; false when the queue limit is exceeded (the caller closes).
    bool Queue(Frame frame);
    // Sends what is queued, then a close frame, then shuts the socket down.
    void CloseWith(std::uint16_t code, std::string_view reason);
    // Drops the socket at once.
    void Abort(const std::string& reason);
    // Starts a write of everything queued unless one is already outstanding.
    void Flush();

    ConnectionId Id() const { return _id; }
    const std::string& PeerAddress() const { return _peerAddress; }
    bool IsOpen() const { return _open; }
    bool marked = false;  // in the server's list of connections to flush this turn
    // Accepted beyond its address's limit: once upgraded it is told so and closed.
    bool overLimit = false;

  private:
    struct Outgoing {
        std::uint8_t opcode;
        Frame payload;
    };

    void OnHandshake(boost::beast::error_code error);
    void Reject(std::string_view why, boost::beast::http::status status);
    // One timer per connection bounds every wait on the peer: the upgrade, the answer to an
    // idle ping, the answer to our close frame.
    void ArmWatchdog(std::chrono::steady_clock::duration after);
    void OnWatchdog();
    void ReadFrames();
    void OnRead(boost::beast::error_code error, std::size_t bytes);
    void OnWrite(boost::beast::error_code error);
    // False when the frame would take the queue over its limit (nothing is queued then).
    bool QueueControl(std::uint8_t opcode, std::string payload);
    bool Enqueue(std::uint8_t opcode, Frame payload);
    void AfterCloseFrameSent();
    void Finish(const std::string& reason);

    WebSocketServer& _server;
    ConnectionId _id;
    boost::asio::ip::tcp::socket _socket;
    boost::asio::steady_timer _closeTimer;
    boost::asio::steady_timer _watchdog;
    std::chrono::steady_clock::time_point _lastHeard;
    std::chrono::steady_clock::time_point _pingSentAt;
    bool _pingOutstanding = false;
    boost::asio::steady_timer _readTimer;  // a connection over its read budget waits on it
    TokenBucket _readBudget;
    std::string _peerAddress;
    boost::beast::flat_buffer _httpBuffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> _request;
    WebSocketFrameReader _reader;
    std::vector<Outgoing> _pending;
    std::vector<Outgoing> _inFlight;
    std::size_t _queuedBytes = 0;  // pending and in flight, control frames included
    WebSocketFrameWriter _writer;
    bool _open = false;  // handshake done
    bool _writing = false;
    bool _closing = false;  // close frame queued; nothing more is accepted
    bool _closeSent = false;
    bool _peerClosed = false;  // the peer's close frame arrived
    bool _finished = false;
    std::string _closeReason;
};

}  // namespace Net
