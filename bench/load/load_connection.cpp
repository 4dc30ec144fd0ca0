/*
 * Carries the WebSocket traffic of one seat and reports to its LoadRoom: OnOpen after the
 * handshake, OnMessage for each text received, OnFailure when something breaks. Connect starts one
 * chain of reads and one of writes, which then run side by side. Send only appends to the queue,
 * and WriteNext empties it one message at a time once the connection is open. After a failure or
 * Shutdown the dead flag stops further sending. Callbacks hold the connection through
 * shared_from_this, so it must be owned by a shared_ptr, and the room must outlive it.
 */
#include "load/load_connection.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "load/load_room.hpp"

namespace Load {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

LoadConnection::LoadConnection(asio::io_context& io, LoadRoom& room, int seat)
    : _room(room), _seat(seat), _ws(io), _timer(io) {}

void LoadConnection::Connect(const tcp::endpoint& server, std::optional<asio::ip::address> source) {
    // Without a source the socket is left closed here, and async_connect opens it with an address
    // the system chooses.
    if (source) {
        beast::error_code error;
        _ws.next_layer().open(server.protocol(), error);
        if (!error) {
            _ws.next_layer().bind({*source, 0}, error);
        }
        if (error) {
            _dead = true;
            _room.OnFailure(_seat, "bind: " + error.message());
            return;
        }
    }
    _ws.next_layer().async_connect(server, [self = shared_from_this()](beast::error_code error) {
        if (error) {
            self->_dead = true;
            self->_room.OnFailure(self->_seat, "connect: " + error.message());
            return;
        }
        // Small messages go out at once instead of waiting to be combined, which would add delay
        // to the times measured.
        self->_ws.next_layer().set_option(tcp::no_delay(true));
        self->_ws.auto_fragment(false);
        self->_ws.async_handshake("127.0.0.1", "/", [self](beast::error_code handshakeError) {
            if (handshakeError) {
                self->_dead = true;
                self->_room.OnFailure(self->_seat, "handshake: " + handshakeError.message());
                return;
            }
            // The flag and the text mode are set before the room is told, so the room may call
            // Send from OnOpen. WriteNext then starts on anything queued before the handshake and
            // does nothing if a write is already running.
            self->_open = true;
            self->_ws.text(true);
            self->_room.OnOpen(self->_seat);
            self->WriteNext();
            self->Read();
        });
    });
}

void LoadConnection::Read() {
    _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            // One broken connection can fail both the read and the write; the flag lets only the
            // first of them report it. After Shutdown it is set already, so neither does.
            if (!self->_dead) {
                self->_dead = true;
                self->_room.OnFailure(self->_seat, "read: " + error.message());
            }
            return;
        }
        const auto data = self->_buffer.cdata();
        // The view points into the read buffer and is valid only until the consume below, so the
        // room has to copy what it wants to keep.
        self->_room.OnMessage(*self,
                              std::string_view(static_cast<const char*>(data.data()), data.size()));
        self->_buffer.consume(self->_buffer.size());
        self->Read();
    });
}

// May be called before the connection is open, when the text just waits in the queue. On a dead
// connection it is dropped.
void LoadConnection::Send(std::string text) {
    if (_dead) {
        return;
    }
    _queue.push_back(std::move(text));
    WriteNext();
}

// The text is made when it is sent, not when it is scheduled, so it can carry the actual time of
// sending. A time already past sends at once.
void LoadConnection::SendAt(Clock::time_point when, std::function<std::string()> make) {
    if (when <= Clock::now()) {
        Send(make());
        return;
    }
    // There is one timer per connection: setting it again cancels the wait before it, whose
    // message is then never made.
    _timer.expires_at(when);
    _timer.async_wait([self = shared_from_this(), make = std::move(make)](beast::error_code error) {
        if (!error) {
            self->Send(make());
        }
    });
}

void LoadConnection::WriteNext() {
    if (!_open || _writing || _queue.empty() || _dead) {
        return;
    }
    _writing = true;
    _ws.async_write(asio::buffer(_queue.front()),
                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                        self->_writing = false;
                        if (error) {
                            if (!self->_dead) {
                                self->_dead = true;
                                self->_room.OnFailure(self->_seat, "write: " + error.message());
                            }
                            return;
                        }
                        // Removed only now, because the write referred to this string until it was
                        // complete.
                        self->_queue.pop_front();
                        self->WriteNext();
                    });
}

void LoadConnection::Shutdown() {
    // Set before the close, so that the read and write it aborts are not reported to the room as
    // failures.
    _dead = true;
    beast::error_code ignored;
    _timer.cancel();
    _ws.next_layer().close(ignored);
}

}  // namespace Load
