/*
 * Plays one of six kinds of badly behaved client against the server under load, driven by Asio
 * callbacks. The half-open kind keeps a pool of raw sockets filled from a timer; the others go
 * through Connect to Opened, which decides what is sent and whether replies are read. Text passes
 * through a queue with one write at a time, while pings bypass it. When a connection fails, Again
 * drops it and connects anew after a pause. Callbacks carry the generation of their connection, so
 * late ones from a dropped connection leave its successor alone.
 */
#include "load/hostile_client.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace Load {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

// Limits a client that is refused at once to about 20 attempts per second.
constexpr auto kRetry = std::chrono::milliseconds(50);
constexpr int kHalfOpenSockets = 40;

// How often each kind sends.
std::chrono::microseconds Interval(HostileClient::Kind kind) {
    // These are pauses between ticks and so upper bounds: 500 microseconds allow at most 2000
    // messages per second, 1000 allow 1000 and 5000 allow 200. Kinds that never call Tick fall to
    // the default.
    switch (kind) {
        case HostileClient::Kind::Garbage:
            return std::chrono::microseconds(500);
        case HostileClient::Kind::RoomChurn:
            return std::chrono::microseconds(1000);
        case HostileClient::Kind::HugeWrites:
            return std::chrono::microseconds(5000);
        default:
            return std::chrono::microseconds(0);
    }
}

// Masked (with a zero key, so the payload goes as it is) ping frames with 125 bytes each.
std::shared_ptr<std::string> Pings() {
    // A frame has 2 header bytes, 4 key bytes and 125 payload bytes, the most a WebSocket control
    // frame may carry. That is 131 bytes, so one write of 200 frames is 26,200 bytes.
    auto bytes = std::make_shared<std::string>();
    for (int i = 0; i < 200; ++i) {
        *bytes += std::string{'\x89', '\xFD', 0, 0, 0, 0} + std::string(125, 'p');
    }
    return bytes;
}

}  // namespace

// The enum value is the index into this list, so the names must stay in the order of Kind, and a
// new kind needs a name at the same position.
const char* HostileClient::Name(Kind kind) {
    static const char* const names[] = {"pinger",  "non-reader", "half-open",
                                        "garbage", "room-churn", "huge-writes"};
    return names[static_cast<int>(kind)];
}

// The random generator is seeded from the index alone, so a client with the same index draws the
// same sequence in every run. The io context and the phase are kept as references and must outlive
// the client.
HostileClient::HostileClient(asio::io_context& io, Kind kind, int index, asio::ip::address source,
                             tcp::endpoint server, const std::atomic<Phase>& phase)
    : _io(io),
      _kind(kind),
      _index(index),
      _source(source),
      _server(server),
      _phase(phase),
      _timer(io),
      _random(static_cast<unsigned>(index) * 7919u + 1u) {}

// The client must already be held by a shared_ptr, because the callbacks started from here keep it
// alive through shared_from_this.
void HostileClient::Start() {
    if (_kind == Kind::HalfOpen) {
        HalfOpenMore();
    } else {
        Connect();
    }
}

// The flag is set first: cancelling the timer and closing the sockets makes pending callbacks run
// with an error, and they must find it set or they would reconnect. The stream object itself is
// kept, not reset.
void HostileClient::Stop() {
    _stopped = true;
    _timer.cancel();
    beast::error_code ignored;
    if (_ws) {
        _ws->next_layer().close(ignored);
    }
    for (auto& socket : _halfOpen) {
        socket->close(ignored);
    }
}

void HostileClient::Connect() {
    // From here on, callbacks of the previous connection no longer match. The write flag and the
    // queue are reset here because a late write callback returns without touching them.
    const std::uint64_t generation = ++_generation;
    _writing = false;
    _queue.clear();
    _ws = std::make_unique<Stream>(_io);
    beast::error_code error;
    auto& socket = _ws->next_layer();
    socket.open(_server.protocol(), error);
    if (!error) {
        // Port 0 leaves the choice of port to the system; only the source address is fixed. The
        // socket has to be opened before it can be bound.
        socket.bind({_source, 0}, error);
    }
    if (error) {
        Again();
        return;
    }
    socket.async_connect(_server, [self = shared_from_this(), generation](beast::error_code e) {
        // Retries only if the connect failed and this is still the current attempt of a running
        // client; in the other cases it just ends.
        if (e || self->_stopped || generation != self->_generation) {
            return e && !self->_stopped && generation == self->_generation ? self->Again() : void();
        }
        // Sends each message as a single frame, however large it is.
        self->_ws->auto_fragment(false);
        self->_ws->async_handshake("127.0.0.1", "/", [self, generation](beast::error_code h) {
            if (self->_stopped || generation != self->_generation) {
                return;
            }
            if (h) {
                self->Again();
                return;
            }
            self->Opened();
        });
    });
}

// Closed or refused: come back a little later with a new connection.
void HostileClient::Again() {
    if (_stopped) {
        return;
    }
    // Raising the number here, and not just in Connect, makes one failure count once: if a read
    // and a write both fail on the same connection, the first to arrive gets here and the second
    // finds itself outdated.
    ++_generation;
    ++_reconnects;
    beast::error_code ignored;
    if (_ws) {
        _ws->next_layer().close(ignored);
    }
    // Ticks use the same timer, so setting it anew also cancels a tick that is still waiting.
    _timer.expires_after(kRetry);
    _timer.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error && !self->_stopped) {
            self->Connect();
        }
    });
}

void HostileClient::Opened() {
    // The reconnect count makes the nickname new for each connection: garbage-3-0 at first,
    // garbage-3-1 after one reconnect.
    const std::string nick =
        std::string(Name(_kind)) + "-" + std::to_string(_index) + "-" + std::to_string(_reconnects);
    const std::string hello = json{{"v", 1}, {"type", "hello"}, {"nick", nick}}.dump();
    switch (_kind) {
        case Kind::Pinger:
            // No read is started, so the pongs stay unread in the socket.
            SendRaw(Pings());
            return;
        case Kind::NonReader:
            // With neither a read nor a timer started, the client just holds its connection once
            // the hello is written.
            SendText(hello);
            return;
        case Kind::HugeWrites:
            // The queue keeps the order: hello, then the room, then the writes that fill it. The
            // first Tick normally finds the queue still occupied and adds nothing.
            SendText(hello);
            SendText(
                json{{"v", 1}, {"type", "create"}, {"maxPlayers", 4}, {"visible", false}}.dump());
            ReadAndDrop();
            Tick();
            return;
        case Kind::RoomChurn:
            SendText(hello);
            ReadAndDrop();
            Tick();
            return;
        default:
            // Garbage ends up here and starts with its junk, without a hello.
            ReadAndDrop();
            Tick();
            return;
    }
}

void HostileClient::HalfOpenMore() {
    if (_stopped) {
        return;
    }
    // Keeps kHalfOpenSockets upgrades that never end; a socket the server drops is replaced.
    std::erase_if(_halfOpen, [](const std::unique_ptr<Socket>& s) { return !s->is_open(); });
    while (static_cast<int>(_halfOpen.size()) < kHalfOpenSockets) {
        auto socket = std::make_unique<Socket>(_io);
        beast::error_code error;
        socket->open(_server.protocol(), error);
        if (!error) {
            socket->bind({_source, 0}, error);
        }
        if (error) {
            // After a local failure the pool stays short until the next round, 200 ms later,
            // instead of looping here.
            break;
        }
        // The pointer stays valid when the vector grows, since that moves the unique_ptr and not
        // the socket it owns.
        Socket* raw = socket.get();
        _halfOpen.push_back(std::move(socket));
        raw->async_connect(_server, [self = shared_from_this(), raw](beast::error_code error) {
            if (error || self->_stopped) {
                beast::error_code ignored;
                raw->close(ignored);
                return;
            }
            // The blank line that ends the HTTP headers is missing, so the request never becomes
            // complete. The callback holds the string because the write only refers to it.
            auto start = std::make_shared<std::string>(
                "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");
            asio::async_write(*raw, asio::buffer(*start),
                              [start](beast::error_code, std::size_t) {});
            // Notices the server closing it (a read that ends), so it can be replaced.
            auto sink = std::make_shared<std::array<char, 256>>();
            // Whatever ends the read closes the socket, be it an error or some bytes of a reply,
            // and the next round replaces it.
            raw->async_read_some(asio::buffer(*sink), [raw, sink](beast::error_code, std::size_t) {
                beast::error_code ignored;
                raw->close(ignored);
            });
        });
    }
    _timer.expires_after(std::chrono::milliseconds(200));
    _timer.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) {
            self->HalfOpenMore();
        }
    });
}

// Keeps exactly one read going, each callback starting the next. Besides throwing away the
// replies, this is how a client that reads notices that the server closed the connection.
void HostileClient::ReadAndDrop() {
    const std::uint64_t generation = _generation;
    // A buffer per read: a read of a connection given up may still be finishing.
    auto buffer = std::make_shared<beast::flat_buffer>();
    _ws->async_read(*buffer, [self = shared_from_this(), generation, buffer](
                                 beast::error_code error, std::size_t) {
        if (self->_stopped || generation != self->_generation) {
            return;
        }
        if (error) {
            self->Again();
            return;
        }
        self->ReadAndDrop();
    });
}

void HostileClient::Tick() {
    const std::uint64_t generation = _generation;
    if (_queue.empty()) {  // a slow socket skips a tick rather than piling up
        SendText(NextMessage());
    }
    // The pause is counted from here, after the message was queued. A reconnect changes the
    // generation, which ends this chain; Opened starts a new one.
    _timer.expires_after(Interval(_kind));
    _timer.async_wait([self = shared_from_this(), generation](beast::error_code error) {
        if (!error && !self->_stopped && generation == self->_generation) {
            self->Tick();
        }
    });
}

std::string HostileClient::NextMessage() {
    ++_sent;
    switch (_kind) {
        case Kind::RoomChurn:
            // Odd messages create a room and even ones leave it. The counter is not reset by a
            // reconnect, so a new connection may begin with a leave.
            if (_sent % 2 == 1) {
                return json{{"v", 1},
                            {"type", "create"},
                            {"maxPlayers", 4},
                            {"lobbyProps", {"game", "speed", "player0-Country"}},
                            {"props", {{"game", 3}, {"speed", 1}, {"player0-Country", "Iceland"}}}}
                    .dump();
            }
            return R"({"v":1,"type":"leave"})";
        case Kind::HugeWrites: {
            // About 60 KB under a new key each time: the room's byte budget refuses most.
            const std::string key = "k" + std::to_string(_sent % 600);
            return json{{"v", 1},
                        {"type", "setProps"},
                        {"props", {{key, std::vector<std::string>(30, std::string(2000, 'h'))}}}}
                .dump();
        }
        default: {
            static const char* const junk[] = {"{not json",
                                               "[1,2,3]",
                                               R"({"v":1,"type":"dance"})",
                                               R"({"v":9,"type":"hello"})",
                                               R"({"v":1,"type":"setProps","props":{"k":1.5}})",
                                               "\xC3\x28"};
            // The modulus is the number of entries, so the list can grow without a change here.
            return junk[_random() % (sizeof junk / sizeof junk[0])];
        }
    }
}

void HostileClient::SendText(std::string text) {
    _queue.push_back(std::move(text));
    WriteNext();
}

// A Beast stream allows one write at a time, which the flag ensures; calls made meanwhile only
// queue. The text must stay at the front of the queue until the callback, because the buffer
// refers to it, and appending to a deque does not move it.
void HostileClient::WriteNext() {
    if (_writing || _queue.empty()) {
        return;
    }
    const std::uint64_t generation = _generation;
    _writing = true;
    _ws->text(true);
    _ws->async_write(asio::buffer(_queue.front()),
                     [self = shared_from_this(), generation](beast::error_code error, std::size_t) {
                         // By now the queue may belong to a newer connection, and removing its
                         // front would lose that connection's hello.
                         if (generation != self->_generation) {
                             return;
                         }
                         self->_writing = false;
                         self->_queue.pop_front();
                         if (error) {
                             if (!self->_stopped) {
                                 self->Again();
                             }
                             return;
                         }
                         self->WriteNext();
                     });
}

// Writes finished frames to the TCP socket beneath the WebSocket stream, and the same bytes again
// after each success. The next write waits for the last one, so a server that stops reading also
// halts this loop instead of filling memory.
void HostileClient::SendRaw(std::shared_ptr<std::string> bytes) {
    const std::uint64_t generation = _generation;
    asio::async_write(
        _ws->next_layer(), asio::buffer(*bytes),
        [self = shared_from_this(), bytes, generation](beast::error_code error, std::size_t) {
            if (self->_stopped || generation != self->_generation) {
                return;
            }
            if (error) {
                self->Again();
                return;
            }
            self->SendRaw(bytes);
        });
}

}  // namespace Load
