/*
 * Opens one WebSocket connection, says hello and then reads and discards whatever arrives. Connect
 * leads through the handshake to the hello and to Read, which starts itself again after each
 * message. The pending callbacks hold the client through shared_from_this, so it must be owned by
 * a shared_ptr. The first message received raises a counter shared with the caller; a client that
 * fails earlier is simply never counted.
 */
#include "load/idle_client.hpp"

#include <boost/asio/buffer.hpp>

namespace Load {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// The nickname is pasted into the JSON as it is, so it must not contain quotes or backslashes.
IdleClient::IdleClient(asio::io_context& io, std::string nickname, std::atomic<int>& welcomed)
    : _ws(io),
      _hello(R"({"v":1,"type":"hello","nick":")" + nickname + R"(","app":"2"})"),
      _welcomed(welcomed) {}

void IdleClient::Connect(const tcp::endpoint& server, const asio::ip::address& source) {
    beast::error_code error;
    _ws.next_layer().open(server.protocol(), error);
    if (!error) {
        _ws.next_layer().bind({source, 0}, error);
    }
    if (error) {
        return;
    }
    _ws.next_layer().async_connect(server, [self = shared_from_this()](beast::error_code error) {
        if (error) {
            return;
        }
        self->_ws.async_handshake("127.0.0.1", "/", [self](beast::error_code handshakeError) {
            if (handshakeError) {
                return;
            }
            self->_ws.text(true);
            // The write only refers to the text, which is why the hello is a member and not a
            // local.
            self->_ws.async_write(asio::buffer(self->_hello),
                                  [self](beast::error_code, std::size_t) {});
            self->Read();
        });
    });
}

void IdleClient::Read() {
    _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            return;
        }
        // Any first message counts as the welcome, and later ones do not count again.
        if (!self->_greeted) {
            self->_greeted = true;
            ++self->_welcomed;
        }
        self->_buffer.consume(self->_buffer.size());
        self->Read();
    });
}

// Closing makes the pending read fail, which ends the chain of reads.
void IdleClient::Shutdown() {
    beast::error_code ignored;
    _ws.next_layer().close(ignored);
}

}  // namespace Load
