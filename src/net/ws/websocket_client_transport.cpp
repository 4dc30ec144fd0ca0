/*
 * Runs one WebSocket client connection on a thread of its own. The outer class only posts Send,
 * Close and Drop to the io_context, so Session's state is touched by one thread at a time and
 * needs no lock. Session goes through resolve, connect and handshake, then keeps one read pending
 * and writes its queue one message at a time. Results travel back through the dispatcher as tasks
 * that hold the shared Delivery, not the session. Every ending passes through Fail, which reports
 * only the first reason.
 */
#include "net/ws/websocket_client_transport.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>

namespace Net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// Main-thread side: who to tell. Outlives the transport in queued tasks.
struct WebSocketClientTransport::Delivery {
    // Null until Open and again from the destructor on; tasks that run while it is null do
    // nothing.
    ClientTransportListener* listener = nullptr;
    // Set by the first close report; from then on queued opens and messages are dropped too, so
    // nothing follows OnTransportClosed.
    bool closedReported = false;
};

// I/O-thread side.
class WebSocketClientTransport::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(asio::io_context& io, std::string host, std::uint16_t port, Dispatcher dispatcher,
            std::shared_ptr<Delivery> delivery)
        : _io(io),
          _host(std::move(host)),
          _port(port),
          _dispatcher(std::move(dispatcher)),
          _delivery(std::move(delivery)),
          _resolver(_io),
          _ws(_io) {}

    // Each handler captures a shared_ptr to the session, which keeps it alive while an operation
    // is pending.
    void Start() {
        _resolver.async_resolve(
            _host, std::to_string(_port),
            [self = shared_from_this()](beast::error_code error,
                                        tcp::resolver::results_type found) {
                if (error) {
                    self->Fail("cannot resolve " + self->_host + ": " + error.message());
                    return;
                }
                asio::async_connect(self->_ws.next_layer(), found,
                                    [self](beast::error_code connectError, const tcp::endpoint&) {
                                        self->OnConnect(connectError);
                                    });
            });
    }

    // Before the handshake is done the text just waits in the queue, since WriteNext does nothing
    // until _open is set; OnHandshake then starts the writing.
    void Send(std::string text) {
        if (_done) {
            return;
        }
        _queue.push_back(std::move(text));
        WriteNext();
    }

    // Not yet open: ends at once without a close handshake. Open and idle: starts the handshake.
    // Open with a write in flight: that write's handler starts it. Messages still waiting are not
    // sent: with three queued and the first in flight, the first is completed and the other two
    // are discarded.
    void Close() {
        if (_done) {
            return;
        }
        _closeRequested = true;
        if (!_open) {
            Fail("closed");
            return;
        }
        if (!_writing) {
            StartClose();
        }
    }

    // Aborts whatever is pending, so that the handlers run with an error and io_context::run can
    // run out of work. It does not set _done; when the destructor calls it, an aborted handler
    // gets to Fail, which does.
    void Drop() {
        beast::error_code ignored;
        _resolver.cancel();
        // Closing the socket under the stream leaves its close-handshake timer armed, which
        // would keep the thread (and the destructor's join) waiting for the full timeout.
        _ws.set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                       websocket::stream_base::none(), false});
        _ws.next_layer().close(ignored);
    }

  private:
    // A handler that was already queued can still run after Fail, hence the _done test here and in
    // the later handlers.
    void OnConnect(beast::error_code error) {
        if (_done) {
            return;
        }
        if (error) {
            Fail("connect failed: " + error.message());
            return;
        }
        beast::error_code ignored;
        // Sends small messages without waiting to fill a packet; a failure costs only latency and
        // is ignored.
        _ws.next_layer().set_option(tcp::no_delay(true), ignored);
        _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        _ws.async_handshake(_host + ":" + std::to_string(_port), "/",
                            [self = shared_from_this()](beast::error_code handshakeError) {
                                self->OnHandshake(handshakeError);
                            });
    }

    void OnHandshake(beast::error_code error) {
        if (_done) {
            return;
        }
        if (error) {
            Fail("handshake failed: " + error.message());
            return;
        }
        _open = true;
        // Dispatched before the first read starts, so the open report is queued ahead of any
        // message.
        Deliver([](ClientTransportListener& listener) { listener.OnTransportOpen(); });
        Read();
        if (_closeRequested) {
            StartClose();
        } else {
            WriteNext();
        }
    }

    void Read() {
        _ws.async_read(_readBuffer,
                       [self = shared_from_this()](beast::error_code error, std::size_t) {
                           self->OnRead(error);
                       });
    }

    void OnRead(beast::error_code error) {
        if (_done) {
            return;
        }
        // After our own Close any read error counts as the expected end. Otherwise a close frame
        // from the server is told apart from a broken connection, and its reason text is added
        // when there is one.
        if (error) {
            if (_closeRequested) {
                Fail("closed");
            } else if (error == websocket::error::closed) {
                const auto& reason = _ws.reason();
                Fail("closed by server" +
                     (reason.reason.empty()
                          ? std::string()
                          : ": " + std::string(reason.reason.data(), reason.reason.size())));
            } else {
                Fail("connection lost: " + error.message());
            }
            return;
        }
        // The text is copied out because the buffer is reused by the next read; the shared_ptr
        // keeps copies of the task cheap.
        auto text = std::make_shared<std::string>(beast::buffers_to_string(_readBuffer.data()));
        // Without this the next message would be appended to this one.
        _readBuffer.consume(_readBuffer.size());
        Deliver([text](ClientTransportListener& listener) { listener.OnTransportMessage(*text); });
        Read();
    }

    // Starts a write only when none is running; the completion handler calls it again until the
    // queue is empty.
    void WriteNext() {
        if (!_open || _writing || _closeRequested || _queue.empty()) {
            return;
        }
        _writing = true;
        _ws.text(true);
        // asio::buffer does not copy, so the front string is popped only in the handler. Pushing
        // to the back of a deque meanwhile leaves it in place.
        _ws.async_write(asio::buffer(_queue.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            self->_writing = false;
                            if (self->_done) {
                                return;
                            }
                            if (error) {
                                self->Fail("connection lost: " + error.message());
                                return;
                            }
                            self->_queue.pop_front();
                            if (self->_closeRequested) {
                                self->StartClose();
                            } else {
                                self->WriteNext();
                            }
                        });
    }

    void StartClose() {
        if (_closing) {
            return;
        }
        _closing = true;
        _ws.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) {
                            // The pending read ends with the outcome; drop the socket for sure.
                            self->Fail("closed");
                        });
    }

    // The first caller wins. Closing the socket makes other pending operations fail as well, and
    // their calls end at the _done test.
    void Fail(std::string reason) {
        if (_done) {
            return;
        }
        _done = true;
        _queue.clear();
        Drop();
        // Captures the delivery alone, so the task may run after the session and the transport are
        // gone.
        _dispatcher([delivery = _delivery, reason = std::move(reason)] {
            if (delivery->listener == nullptr || delivery->closedReported) {
                return;
            }
            delivery->closedReported = true;
            delivery->listener->OnTransportClosed(reason);
        });
    }

    // The listener is looked up when the task runs, not when it is queued, so a task still waiting
    // at destruction finds null.
    template <class Call>
    void Deliver(Call call) {
        _dispatcher([delivery = _delivery, call = std::move(call)]() mutable {
            if (delivery->listener == nullptr || delivery->closedReported) {
                return;
            }
            call(*delivery->listener);
        });
    }

    asio::io_context& _io;
    std::string _host;
    std::uint16_t _port;
    Dispatcher _dispatcher;
    std::shared_ptr<Delivery> _delivery;
    tcp::resolver _resolver;
    websocket::stream<tcp::socket> _ws;
    beast::flat_buffer _readBuffer;
    // While _writing is set, the front entry is the message being written.
    std::deque<std::string> _queue;
    bool _open = false;
    bool _writing = false;
    // _closeRequested stops new writes, _closing marks that async_close has been started, and
    // _done is final.
    bool _closeRequested = false;
    bool _closing = false;
    bool _done = false;
};

WebSocketClientTransport::WebSocketClientTransport(std::string host, std::uint16_t port,
                                                   Dispatcher dispatcher)
    : _io(std::make_unique<asio::io_context>()),
      _host(std::move(host)),
      _port(port),
      _dispatcher(std::move(dispatcher)),
      _delivery(std::make_shared<Delivery>()) {}

// The listener is cleared first so that no later task reaches it. Drop then frees the thread from
// its pending operations, without which join would wait for the connection to end by itself.
WebSocketClientTransport::~WebSocketClientTransport() {
    _delivery->listener = nullptr;
    if (_session) {
        asio::post(*_io, [session = _session] { session->Drop(); });
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    // Tasks still queued hold the session; destroying the context (after it) releases them.
    _session.reset();
}

void WebSocketClientTransport::Open(ClientTransportListener& listener) {
    if (_session) {
        return;
    }
    _delivery->listener = &listener;
    _session = std::make_shared<Session>(*_io, _host, _port, _dispatcher, _delivery);
    // Start comes before the thread: run returns at once when the context has no work.
    _session->Start();
    _thread = std::thread([io = _io.get()] { io->run(); });
}

// Once the session has ended and run has returned, a posted task is never run; it stays in the
// context until that is destroyed.
void WebSocketClientTransport::Send(std::string text) {
    if (!_session) {
        return;
    }
    asio::post(*_io, [session = _session, text = std::move(text)]() mutable {
        session->Send(std::move(text));
    });
}

void WebSocketClientTransport::Close() {
    if (!_session) {
        return;
    }
    asio::post(*_io, [session = _session] { session->Close(); });
}

}  // namespace Net
