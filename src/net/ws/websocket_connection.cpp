/*
 * Serves one WebSocket peer from HTTP upgrade to socket close. Start reads the request,
 * OnHandshake answers it, and then ReadFrames and OnRead alternate, handing text to the server and
 * answering pings and closes. Outgoing frames gather in _pending until Flush sends them as one
 * batch. CloseWith ends politely with a close frame, Abort at once, and both arrive at Finish,
 * which tells the server a single time. No lock is taken, so calls have to come from the thread
 * that runs the socket's handlers.
 */
#include "net/ws/websocket_connection.hpp"

#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "net/ws/websocket_server.hpp"

namespace Net {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace asio = boost::asio;

namespace {

// Room kept free for the next read: a few game messages. Kept small because every idle
// connection holds it; bigger frames grow the buffer as they arrive.
constexpr std::size_t kReadChunk = 2 * 1024;
// Limits both the parsed header and the buffer behind it; a longer request makes the read fail and
// the connection finish.
constexpr std::size_t kMaxHandshakeBytes = 8 * 1024;
// How long a closing peer gets to answer our close frame before the socket is dropped.
constexpr auto kCloseGrace = std::chrono::seconds(2);
// What a queued frame costs beyond its payload (header, queue entry, shared buffer), so that a
// flood of empty pings fills the queue as surely as big messages do.
constexpr std::size_t kFrameCost = 64;

// Uses the steady clock, so that a change of the system time cannot stall or refill the read
// budget.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The timers use the socket's executor, which puts their handlers on the same loop as the reads
// and writes.
WebSocketConnection::WebSocketConnection(WebSocketServer& server, ConnectionId id,
                                         asio::ip::tcp::socket socket, std::string peerAddress)
    : _server(server),
      _id(id),
      _socket(std::move(socket)),
      _closeTimer(_socket.get_executor()),
      _watchdog(_socket.get_executor()),
      _readTimer(_socket.get_executor()),
      _readBudget(static_cast<double>(server.Options().readBytesPerSecond),
                  static_cast<double>(server.Options().readBurstBytes), Seconds()),
      _peerAddress(std::move(peerAddress)),
      _reader(server.Options().maxMessageBytes) {}

void WebSocketConnection::Start() {
    // Stays armed until the upgrade response has been written, so it also covers a peer that is
    // slow to take the response or a rejection.
    ArmWatchdog(_server.Options().timeouts.upgrade);
    _request.emplace();
    _request->header_limit(kMaxHandshakeBytes);
    // A request that brings a body fails to parse.
    _request->body_limit(0);
    _httpBuffer.max_size(kMaxHandshakeBytes);
    http::async_read(_socket, _httpBuffer, *_request,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->OnHandshake(error);
                     });
}

// Setting a new expiry cancels the previous wait, whose handler then gets an error and does
// nothing, so a single deadline is active. The weak pointer keeps the watchdog from prolonging the
// connection's life.
void WebSocketConnection::ArmWatchdog(std::chrono::steady_clock::duration after) {
    _watchdog.expires_after(after);
    _watchdog.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (auto self = weak.lock(); self && !error) {
            self->OnWatchdog();
        }
    });
}

// One timer serves three phases: waiting for the upgrade, watching an open connection and bounding
// the close. Reads do not reset it; they only stamp _lastHeard, and the deadline is worked out
// again when the timer fires.
void WebSocketConnection::OnWatchdog() {
    if (_finished) {
        return;
    }
    if (!_open) {
        _server.Log("connection " + std::to_string(_id) + " from " + _peerAddress +
                    ": no WebSocket upgrade in time");
        Finish("upgrade timed out");
        return;
    }
    if (_closing) {
        Finish(_closeReason);  // the peer does not take our close frame
        return;
    }
    const auto& timeouts = _server.Options().timeouts;
    const auto now = std::chrono::steady_clock::now();
    if (_pingOutstanding) {
        // Nothing has come in since the ping. Any bytes count as an answer, not just a pong,
        // because OnRead stamps _lastHeard for all of them.
        if (_lastHeard < _pingSentAt) {
            if (now - _pingSentAt >= timeouts.pongTimeout) {
                _server.Log("connection " + std::to_string(_id) + ": no answer to a ping");
                Finish("ping timed out");
                return;
            }
            ArmWatchdog(_pingSentAt + timeouts.pongTimeout - now);
            return;
        }
        _pingOutstanding = false;
    }
    if (now - _lastHeard >= timeouts.idlePing) {
        QueueControl(WebSocketFrameWriter::kPing, "");
        _pingOutstanding = true;
        _pingSentAt = now;
        ArmWatchdog(timeouts.pongTimeout);
        return;
    }
    // Sleeps only for what is left of the idle time: with idlePing at 30 s and the last bytes 12 s
    // ago, it fires again in 18 s.
    ArmWatchdog(_lastHeard + timeouts.idlePing - now);
}

void WebSocketConnection::OnHandshake(beast::error_code error) {
    if (_finished) {
        return;
    }
    if (error) {
        Finish("handshake failed: " + error.message());
        return;
    }
    const auto& request = _request->get();
    if (!beast::websocket::is_upgrade(request)) {
        Reject("not a WebSocket upgrade", http::status::bad_request);
        return;
    }
    const auto key = request[http::field::sec_websocket_key];
    // The key is checked before it is hashed into the accept value; a regular one is 24 characters
    // long.
    if (key.empty() || key.size() > 64 || request[http::field::sec_websocket_version] != "13") {
        Reject("bad WebSocket handshake", http::status::bad_request);
        return;
    }
    beast::websocket::detail::sec_ws_accept_type accept;
    beast::websocket::detail::make_sec_ws_accept(accept, key);
    auto response = std::make_shared<http::response<http::empty_body>>(
        http::status::switching_protocols, request.version());
    response->set(http::field::upgrade, "websocket");
    response->set(http::field::connection, "Upgrade");
    response->set(http::field::sec_websocket_accept, accept);
    // Only now, because request and key both point into the parser.
    _request.reset();

    // Bytes after the request (a client may send frames right behind it) belong to the reader.
    const auto leftover = _httpBuffer.data();
    if (leftover.size() > 0) {
        auto room = _reader.Prepare(leftover.size());
        asio::buffer_copy(asio::buffer(room.data(), leftover.size()), leftover);
        _reader.Commit(leftover.size());
    }
    // Gives the handshake buffer's memory back; from here on bytes go straight to the reader.
    _httpBuffer = beast::flat_buffer();

    _writing = true;
    http::async_write(_socket, *response,
                      [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                          self->_writing = false;
                          if (self->_finished) {
                              return;
                          }
                          if (error) {
                              self->Finish("handshake write failed: " + error.message());
                              return;
                          }
                          // Set only after the response is written, so that no frame can go out
                          // ahead of it; Flush refuses to write until then.
                          self->_open = true;
                          self->_lastHeard = std::chrono::steady_clock::now();
                          self->ArmWatchdog(self->_server.Options().timeouts.idlePing);
                          self->_server.ConnectionOpened(*self);
                          // The server may have ended the connection inside ConnectionOpened.
                          if (self->_finished) {
                              return;
                          }
                          self->Flush();
                          // Frames that came with the handshake are parsed by the first read.
                          self->OnRead({}, 0);
                      });
}

// Answers with a plain HTTP error and finishes whether or not the write succeeds. The response is
// captured by the handler because it must outlive the asynchronous write.
void WebSocketConnection::Reject(std::string_view why, http::status status) {
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::content_type, "text/plain");
    response->body() = std::string(why) + "\n";
    response->keep_alive(false);
    response->prepare_payload();
    _writing = true;
    http::async_write(_socket, *response,
                      [self = shared_from_this(), response, reason = std::string(why)](
                          beast::error_code, std::size_t) {
                          self->_writing = false;
                          self->Finish(reason);
                      });
}

// Keeps one read or one budget wait pending, and either of them holds the connection alive. A rate
// of 0 switches the waiting off.
void WebSocketConnection::ReadFrames() {
    // A peer sending faster than its budget is read more slowly: TCP then holds it back.
    if (_server.Options().readBytesPerSecond > 0) {
        // Waits until the budget allows one byte; the bytes that really arrive are charged
        // afterwards in OnRead.
        if (const double wait = _readBudget.SecondsUntil(1, Seconds()); wait > 0) {
            _readTimer.expires_after(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(wait)));
            _readTimer.async_wait([self = shared_from_this()](beast::error_code error) {
                if (!error && !self->_finished) {
                    self->ReadFrames();
                }
            });
            return;
        }
    }
    auto room = _reader.Prepare(kReadChunk);
    _socket.async_read_some(
        asio::buffer(room.data(), room.size()),
        [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
            self->OnRead(error, bytes);
        });
}

// Takes in the new bytes and handles every complete frame before reading again, since one read may
// bring several frames or only part of one.
void WebSocketConnection::OnRead(beast::error_code error, std::size_t bytes) {
    if (_finished) {
        return;
    }
    if (error) {
        Finish(_closing ? _closeReason
                        : (error == asio::error::eof ? std::string("peer disconnected")
                                                     : "read failed: " + error.message()));
        return;
    }
    _reader.Commit(bytes);
    // The call made right after the handshake passes 0 bytes and must not count as a sign of life.
    if (bytes > 0) {
        _lastHeard = std::chrono::steady_clock::now();
    }
    _readBudget.Spend(static_cast<double>(bytes), Seconds());
    bool delivered = false;
    // Tested on each pass because handling a message can finish the connection.
    while (!_finished) {
        const auto kind = _reader.Next();
        if (kind == WebSocketFrameReader::Kind::NeedMore) {
            break;
        }
        if (_closing) {
            // Only the peer's answer to our close matters now.
            if (kind == WebSocketFrameReader::Kind::Close) {
                // If our own close frame is still queued, Finish is left to AfterCloseFrameSent,
                // so that the peer gets its answer.
                _peerClosed = true;
                if (_closeSent) {
                    Finish(_closeReason);
                }
                break;
            }
            if (kind == WebSocketFrameReader::Kind::Error) {
                break;
            }
            // Other frames are discarded while closing; being neither delivered nor answered, they
            // put nothing behind our close frame.
            continue;
        }
        switch (kind) {
            case WebSocketFrameReader::Kind::Text:
                _server.ConnectionMessage(*this, _reader.Payload());
                delivered = true;
                break;
            case WebSocketFrameReader::Kind::Ping:
                if (!QueueControl(WebSocketFrameWriter::kPong, std::string(_reader.Payload()))) {
                    // A peer that pings but does not read its pongs.
                    _server.Log("connection " + std::to_string(_id) + ": send queue over " +
                                std::to_string(_server.Options().maxQueuedBytes) +
                                " bytes of pongs, closing");
                    Finish("send queue full");
                }
                break;
            case WebSocketFrameReader::Kind::Close:
                // Echoes the peer's code, or sends 1000 when it gave none. The reason is set after
                // the call because CloseWith overwrites it with "closed".
                CloseWith(_reader.CloseCode() == WebSocketFrameReader::kNoStatus
                              ? std::uint16_t{beast::websocket::close_code::normal}
                              : _reader.CloseCode(),
                          "");
                _closeReason = "peer closed";
                _peerClosed = true;
                break;
            case WebSocketFrameReader::Kind::Error:
                _server.Log("connection " + std::to_string(_id) +
                            ": protocol error: " + std::string(_reader.Payload()));
                // Sets _closing, so the next pass of the loop takes the closing branch above.
                CloseWith(_reader.CloseCode(), _reader.Payload());
                break;
            default:
                break;
        }
    }
    // Asked for once per read, however many messages it brought.
    if (delivered) {
        _server.RequestTurnEnd();
    }
    if (!_finished) {
        ReadFrames();  // while closing: until the peer's close frame or EOF
    }
}

// False means only that the send queue is full. A null frame, or one for a connection that is
// closing or finished, is dropped and reported as true.
bool WebSocketConnection::Queue(Frame frame) {
    if (_closing || _finished || !frame) {
        return true;
    }
    return Enqueue(WebSocketFrameWriter::kText, std::move(frame));
}

// Skips the _closing test in Queue, since CloseWith queues its frame after setting that flag.
bool WebSocketConnection::QueueControl(std::uint8_t opcode, std::string payload) {
    return Enqueue(opcode, std::make_shared<const std::string>(std::move(payload)));
}

// _queuedBytes covers waiting frames and those being written. With a limit of 65536, 1024 empty
// pongs at 64 bytes each fit, and the next one is refused.
bool WebSocketConnection::Enqueue(std::uint8_t opcode, Frame payload) {
    const std::size_t cost = payload->size() + kFrameCost;
    // The close frame always goes: it is the last one.
    if (opcode != WebSocketFrameWriter::kClose &&
        _queuedBytes + cost > _server.Options().maxQueuedBytes) {
        return false;
    }
    _queuedBytes += cost;
    _pending.push_back({opcode, std::move(payload)});
    _server.MarkForFlush(*this);
    return true;
}

void WebSocketConnection::CloseWith(std::uint16_t code, std::string_view reason) {
    if (_closing || _finished) {
        return;
    }
    // Set first, so that no text can be queued behind the close frame; text queued earlier still
    // goes out ahead of it.
    _closing = true;
    _closeReason = reason.empty() ? "closed" : std::string(reason);
    if (!_open) {
        Finish(_closeReason);
        return;
    }
    std::string payload;
    // The code goes high byte first: 1000 is 0x03E8, sent as 0x03 and 0xE8.
    payload.push_back(static_cast<char>(code >> 8));
    payload.push_back(static_cast<char>(code & 0xFF));
    payload.append(reason.substr(0, 123));  // a control frame carries at most 125 bytes
    QueueControl(WebSocketFrameWriter::kClose, std::move(payload));
    // Four seconds for the whole close, because frames ahead of the close frame may be stuck with
    // a peer that does not read.
    ArmWatchdog(2 * kCloseGrace);
}

// Drops the socket without a close frame, and frames still waiting are lost.
void WebSocketConnection::Abort(const std::string& reason) {
    Finish(reason);
}

// Does nothing while a write is running, as two writes at once could mix their bytes; OnWrite
// calls it again for what has gathered meanwhile.
void WebSocketConnection::Flush() {
    if (_writing || _finished || !_open || _pending.empty()) {
        return;
    }
    // _inFlight is empty here, so the swap leaves _pending free for new frames while the batch
    // stays untouched until OnWrite.
    _inFlight.swap(_pending);
    _writer.Clear();
    for (const Outgoing& out : _inFlight) {
        _writer.Add(out.opcode, *out.payload);
    }
    _writing = true;
    asio::async_write(_socket, _writer.Buffers(),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                          self->OnWrite(error);
                      });
}

void WebSocketConnection::OnWrite(beast::error_code error) {
    _writing = false;
    if (_finished) {
        return;
    }
    if (error) {
        Finish("write failed: " + error.message());
        return;
    }
    for (const Outgoing& out : _inFlight) {
        // Gives back exactly what Enqueue charged, and only after the write, so a slow peer's
        // unsent bytes keep counting.
        _queuedBytes -= out.payload->size() + kFrameCost;
        if (out.opcode == WebSocketFrameWriter::kClose) {
            _closeSent = true;
        }
    }
    _inFlight.clear();
    if (_closeSent) {
        AfterCloseFrameSent();
        return;
    }
    Flush();
}

void WebSocketConnection::AfterCloseFrameSent() {
    if (_peerClosed) {
        // Both close frames are through: nothing is left to wait for.
        Finish(_closeReason);
        return;
    }
    beast::error_code ignored;
    // Closes only our sending side; reading goes on, so the peer's close frame or end of stream
    // can still arrive and finish the connection early.
    _socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    _closeTimer.expires_after(kCloseGrace);
    _closeTimer.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) {
            self->Finish(self->_closeReason);
        }
    });
}

// The flag is set before anything is cancelled, so handlers that run later with an error find it
// and return. This also makes repeated calls harmless.
void WebSocketConnection::Finish(const std::string& reason) {
    if (_finished) {
        return;
    }
    _finished = true;
    beast::error_code ignored;
    _closeTimer.cancel();
    _watchdog.cancel();
    _readTimer.cancel();
    _socket.close(ignored);
    // Only waiting frames are dropped; _inFlight may belong to a write whose handler has yet to
    // run.
    _pending.clear();
    _server.ConnectionFinished(*this, reason);
}

}  // namespace Net
