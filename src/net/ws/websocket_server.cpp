/*
 * Runs the accept loop, the periodic tick and the connection table on one io_context thread.
 * Accepted sockets become connections that report back here, and their events go on to the
 * handler. Replies only mark a connection; a posted EndTurn lets the handler finish its turn and
 * then flushes every marked connection. Other threads reach this state by posting to the
 * io_context. Stop posts the shutdown and waits for the thread to end.
 */
#include "net/ws/websocket_server.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <boost/asio/post.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <iostream>
#include <stdexcept>

#include "net/ws/tcp_listen.hpp"
#include "net/ws/websocket_connection.hpp"

namespace Net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Passing the same addressCounts to several servers makes them share one per-address tally;
// without it the server counts alone.
WebSocketServer::WebSocketServer(WebSocketServerOptions options)
    : _options(std::move(options)),
      _acceptor(_io),
      _retryTimer(_io),
      _shutdownTimer(_io),
      _tickTimer(_io),
      _nextId(_options.firstId),
      _addressCounts(_options.addressCounts ? _options.addressCounts
                                            : std::make_shared<AddressCounts>()) {}

WebSocketServer::~WebSocketServer() {
    Stop();
}

// Best effort: if either call fails, the process keeps its current limit.
void WebSocketServer::RaiseOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void WebSocketServer::Log(std::string_view line) const {
    if (_options.log) {
        _options.log(line);
    } else {
        std::cerr << line << '\n';
    }
}

void WebSocketServer::Listen() {
    if (_listening) {
        return;
    }
    TcpListen(_acceptor, _options.host, _options.port, _options.reusePort, "");
    // Read back from the socket because a configured port of 0 leaves the choice to the system.
    _port = _acceptor.local_endpoint().port();
    _listening = true;
}

void WebSocketServer::Start(WebSocketServerHandler& handler) {
    if (_thread.joinable()) {
        throw std::logic_error("WebSocketServer already started");
    }
    _handler = &handler;
    Listen();
    // The accept and the tick are queued before the thread starts, so run() finds work and does
    // not return at once. The handler is kept by pointer and must outlive the thread.
    Accept();
    ScheduleTick();
    _thread = std::thread([this] { _io.run(); });
}

// One accept is outstanding at a time. Each path through the completion must start the next one,
// directly or through the retry timer, or the server stops taking connections; only shutdown ends
// the chain.
void WebSocketServer::Accept() {
    _acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (_stopping) {
            return;
        }
        if (error) {
            // Out of descriptors and the like: wait a little instead of spinning.
            Log("accept failed: " + error.message());
            _retryTimer.expires_after(std::chrono::milliseconds(100));
            _retryTimer.async_wait([this](boost::system::error_code timerError) {
                if (!timerError && !_stopping) {
                    Accept();
                }
            });
            return;
        }
        boost::system::error_code ignored;
        // Sends small frames without Nagle's delay; batching is already done by the flush at the
        // end of a turn.
        socket.set_option(tcp::no_delay(true), ignored);
        auto remote = socket.remote_endpoint(ignored);
        std::string address = remote.address().to_string();
        const AddressCounts::Admission admission =
            _addressCounts->Admit(address, _options.maxConnectionsPerAddress);
        if (admission == AddressCounts::Admission::Drop) {
            ++_dropped;
            socket.close(ignored);
            Accept();
            return;
        }
        const ConnectionId id = _nextId;
        // Ids advance by a fixed step, so servers with different first ids can avoid clashes:
        // starts of 1 and 2 with a step of 2 give 1, 3, 5 and 2, 4, 6.
        _nextId += _options.idStep;
        auto connection =
            std::make_shared<WebSocketConnection>(*this, id, std::move(socket), address);
        // A refused connection still starts, because the reason can only be sent as a close frame
        // once the upgrade is done. It is set before Start so the connection never runs without
        // it.
        connection->overLimit = admission == AddressCounts::Admission::Refuse;
        _connections.emplace(id, connection);
        connection->Start();
        Accept();
    });
}

void WebSocketServer::ScheduleTick() {
    // Ten times a second: the moves a server-run room makes itself (bots, run-out turns) fall
    // due on it between messages.
    _tickTimer.expires_after(std::chrono::milliseconds(100));
    _tickTimer.async_wait([this](boost::system::error_code error) {
        if (error || _stopping) {
            return;
        }
        // Drops are summed into one line per tick, so a flood of sockets does not flood the log.
        if (_dropped > 0) {
            Log("closed " + std::to_string(_dropped) +
                " sockets at once: their addresses held twice their limit");
            _dropped = 0;
        }
        _handler->OnTick();
        RequestTurnEnd();
        // Re-armed only after the handler returns, so slow ticks stretch the interval instead of
        // piling up.
        ScheduleTick();
    });
}

void WebSocketServer::ConnectionOpened(WebSocketConnection& connection) {
    if (_options.logConnections) {
        Log("connection " + std::to_string(connection.Id()) + " opened from " +
            connection.PeerAddress());
    }
    // An over-limit connection gets OnRefused in place of OnOpen, and ConnectionFinished
    // accordingly gives it no OnClose.
    if (connection.overLimit) {
        _handler->OnRefused(connection.Id(), connection.PeerAddress());
        connection.CloseWith(boost::beast::websocket::close_code::policy_error,
                             "too many connections");
    } else {
        _handler->OnOpen(connection.Id(), connection.PeerAddress());
    }
    RequestTurnEnd();
}

void WebSocketServer::ConnectionMessage(WebSocketConnection& connection, std::string_view text) {
    _handler->OnMessage(connection.Id(), text);
}

void WebSocketServer::ConnectionFinished(WebSocketConnection& connection,
                                         const std::string& reason) {
    const ConnectionId id = connection.Id();
    auto found = _connections.find(id);
    // A repeated call finds no entry and returns, so the address count is released once per
    // connection.
    if (found == _connections.end()) {
        return;
    }
    // The map may hold the last reference, and the connection is still used after the erase.
    auto keepAlive = found->second;
    _connections.erase(found);
    _addressCounts->Release(connection.PeerAddress());
    if (connection.IsOpen() && !connection.overLimit) {
        if (_options.logConnections) {
            Log("connection " + std::to_string(id) + " closed: " + reason);
        }
        _handler->OnClose(id);
        RequestTurnEnd();
    }
    // During shutdown the last connection to finish ends the loop early, without waiting out the
    // grace period.
    if (_stopping && _connections.empty()) {
        _shutdownTimer.cancel();
        _io.stop();
    }
}

void WebSocketServer::MarkForFlush(WebSocketConnection& connection) {
    if (connection.marked) {
        return;
    }
    connection.marked = true;
    // The shared pointer keeps the connection alive until the flush, even if it finishes and
    // leaves the map first.
    _toFlush.push_back(connection.shared_from_this());
    RequestTurnEnd();
}

void WebSocketServer::RequestTurnEnd() {
    if (_turnEndPosted) {
        return;
    }
    _turnEndPosted = true;
    // Runs after the completions already queued in this turn, so their frames go out together.
    asio::post(_io, [this] { EndTurn(); });
}

void WebSocketServer::EndTurn() {
    // Cleared before the handler runs, so anything requested from here on posts a fresh turn.
    _turnEndPosted = false;
    _handler->OnTurnEnd();
    // Swapped after OnTurnEnd, so frames the handler queues there leave in this pass. Connections
    // marked during the loop go into the other list and wait for the next turn, which keeps the
    // iteration valid.
    _flushing.swap(_toFlush);
    for (auto& connection : _flushing) {
        // Reset before Flush so that the connection can be marked again from within it.
        connection->marked = false;
        connection->Flush();
    }
    _flushing.clear();
}

void WebSocketServer::Send(ConnectionId connection, Frame frame) {
    SendBatch(connection, std::span<const Frame>(&frame, 1));
}

void WebSocketServer::SendBatch(ConnectionId connection, std::span<const Frame> frames) {
    auto found = _connections.find(connection);
    if (found == _connections.end()) {
        return;
    }
    // A copy, because Abort may lead to the map entry being erased while the connection is still
    // in use. After an overflow the rest of the batch is discarded; an unknown id is ignored.
    auto target = found->second;
    for (const Frame& frame : frames) {
        if (!target->Queue(frame)) {
            _sendQueueDrops.Add();
            Log("connection " + std::to_string(connection) + ": send queue over " +
                std::to_string(_options.maxQueuedBytes) + " bytes, closing");
            target->Abort("send queue full");
            return;
        }
    }
}

void WebSocketServer::Close(ConnectionId connection, const std::string& reason) {
    auto found = _connections.find(connection);
    if (found != _connections.end()) {
        found->second->CloseWith(boost::beast::websocket::close_code::policy_error, reason);
    }
}

double WebSocketServer::BusySeconds() {
    // Shares the mutex with Stop, so the thread cannot be joined between the joinable check and
    // the clock read. The result is 0 before Start and after Stop.
    std::lock_guard lock(_stopMutex);
    clockid_t clock{};
    timespec used{};
    if (!_thread.joinable() || pthread_getcpuclockid(_thread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
        return 0;
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

void WebSocketServer::Post(std::function<void()> task) {
    asio::post(_io, std::move(task));
}

void WebSocketServer::BeginShutdown() {
    // Set first: the accept, retry and tick completions still to come check it and do not re-arm
    // themselves.
    _stopping = true;
    boost::system::error_code ignored;
    _acceptor.close(ignored);
    _retryTimer.cancel();
    _tickTimer.cancel();
    if (_connections.empty()) {
        _io.stop();
        return;
    }
    // Copy: closing may finish connections and erase them from the map.
    std::vector<std::shared_ptr<WebSocketConnection>> all;
    all.reserve(_connections.size());
    for (auto& [id, connection] : _connections) {
        all.push_back(connection);
    }
    for (auto& connection : all) {
        connection->CloseWith(boost::beast::websocket::close_code::going_away,
                              "server shutting down");
    }
    // Called directly so that the close frames of marked connections are flushed now, before the
    // grace period starts.
    EndTurn();
    _shutdownTimer.expires_after(_options.shutdownGrace);
    _shutdownTimer.async_wait([this](boost::system::error_code error) {
        if (error) {
            return;
        }
        // Whoever has not finished within shutdownGrace is aborted. This list is a copy too, since
        // Abort may erase entries from the map.
        std::vector<std::shared_ptr<WebSocketConnection>> rest;
        for (auto& [id, connection] : _connections) {
            rest.push_back(connection);
        }
        for (auto& connection : rest) {
            connection->Abort("server shutting down");
        }
        _io.stop();
    });
}

void WebSocketServer::Stop() {
    std::lock_guard lock(_stopMutex);
    if (!_thread.joinable()) {
        return;
    }
    // Shutdown runs on the server thread, where the connections live. Calling Stop from that
    // thread would make it join itself.
    asio::post(_io, [this] { BeginShutdown(); });
    _thread.join();
    // With the thread joined, nothing else touches these containers, so they can be cleared from
    // here.
    _connections.clear();
    _toFlush.clear();
}

}  // namespace Net
