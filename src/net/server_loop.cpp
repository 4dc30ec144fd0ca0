/*
 * Routes socket events to the core that holds the connection, which may be on another loop, and
 * brings that core's frames and close requests back to the socket. Deliver and SocketClosed either
 * call the core here or queue an item for the loop named in _away. PostOutbox ships the queued
 * items at the end of a turn, and the receiving loop works through them in Handle. Counts of
 * forwarded and delivered messages show how many are still travelling when a connection comes
 * home, so newer input can wait behind them.
 */
#include "net/server_loop.hpp"

namespace Net {

// The core gets this object as its sink before _outbox and the routing maps are built, so nothing
// may be sent through it until construction has finished.
ServerLoop::ServerLoop(const ServerLimits& limits, ServerShared& shared, int loop, int loopCount,
                       ConnectionSink& io, Post post)
    : _loop(loop),
      _loopCount(loopCount),
      _io(io),
      _post(std::move(post)),
      _core(limits, *this, shared, loop,
            [this](HandedConnection&& connection, int target) {
                HandOver(std::move(connection), target);
            }),
      _outbox(static_cast<std::size_t>(loopCount)) {}

void ServerLoop::OnOpen(ConnectionId connection, const std::string& peerAddress) {
    _sockets.insert(connection);
    _core.OnOpen(connection, peerAddress);
}

void ServerLoop::OnRefused(ConnectionId connection, const std::string& peerAddress) {
    _core.RefuseOpen(connection, peerAddress);
}

void ServerLoop::OnMessage(ConnectionId connection, std::string_view text) {
    if (auto returning = _returning.find(connection); returning != _returning.end()) {
        returning->second.held.push_back(LoopMessage{connection, std::string(text)});
        return;
    }
    Deliver(connection, text);
}

void ServerLoop::OnClose(ConnectionId connection) {
    // Taken out at once even if the close itself has to wait in held, so a connection handed home
    // meanwhile is seen to have no socket.
    _sockets.erase(connection);
    if (auto returning = _returning.find(connection); returning != _returning.end()) {
        returning->second.held.push_back(LoopSocketClosed{connection});
        return;
    }
    SocketClosed(connection);
}

void ServerLoop::Deliver(ConnectionId id, std::string_view text) {
    if (auto away = _away.find(id); away != _away.end()) {
        ++away->second.forwarded;
        To(away->second.loop, LoopMessage{id, std::string(text)});
        return;
    }
    _core.OnMessage(id, text);
}

void ServerLoop::SocketClosed(ConnectionId id) {
    if (auto away = _away.find(id); away != _away.end()) {
        To(away->second.loop, LoopSocketClosed{id});
        _away.erase(away);
        return;
    }
    _core.OnClose(id);
}

void ServerLoop::OnTurnEnd() {
    // Flush comes first because the frames it sends to guests land in the outbox and would
    // otherwise miss this turn's post.
    _core.Flush();
    PostOutbox();
}

void ServerLoop::PostOutbox() {
    for (std::size_t loop = 0; loop < _outbox.size(); ++loop) {
        if (!_outbox[loop].empty()) {
            std::vector<LoopItem> items;
            items.swap(_outbox[loop]);
            _post(static_cast<int>(loop), std::move(items));
        }
    }
}

void ServerLoop::Receive(std::vector<LoopItem>&& items) {
    for (LoopItem& item : items) {
        Handle(item);
    }
}

void ServerLoop::Handle(LoopItem& item) {
    if (auto* message = std::get_if<LoopMessage>(&item)) {
        const ConnectionId id = message->id;
        if (!IsHome(id)) {
            if (auto guest = _guests.find(id); guest != _guests.end()) {
                // Counted before the core runs: the message may make it hand the connection over,
                // and HandOver then reads this entry and erases it.
                ++guest->second;
                _core.OnMessage(id, message->text);
            } else {
                // Sent before the connection went back home: it follows it there.
                To(HomeOf(id, _loopCount), std::move(*message));
            }
            return;
        }
        // One of those that came back: older than anything its socket brought since.
        Deliver(id, message->text);
        if (auto returning = _returning.find(id);
            returning != _returning.end() && --returning->second.outstanding == 0) {
            Returned(id);
        }
    } else if (auto* closed = std::get_if<LoopSocketClosed>(&item)) {
        // Unknown here: the core closed it itself, or handed it home, where its end is seen.
        if (_guests.erase(closed->id) > 0) {
            _core.OnClose(closed->id);
        }
    } else if (auto* handed = std::get_if<LoopHandover>(&item)) {
        HandedConnection& connection = handed->connection;
        const ConnectionId id = connection.id;
        if (!IsHome(id)) {
            // Set before Adopt, which may hand the connection on again while answering its
            // request; HandOver reads the entry then.
            _guests[id] = 0;
            _core.Adopt(std::move(connection));
            return;
        }
        std::uint64_t forwarded = 0;
        if (auto away = _away.find(id); away != _away.end()) {
            forwarded = away->second.forwarded;
            _away.erase(away);
        }
        if (!_sockets.contains(id)) {
            // The socket went while the connection travelled: it only has to be let go.
            connection.request.clear();
            _core.Adopt(std::move(connection));
            _core.OnClose(id);
            return;
        }
        // Messages that reached the other loop after it let the connection go are sent back here.
        // With 5 forwarded and 3 delivered, 2 are outstanding, and OnMessage holds new input until
        // both have arrived.
        if (forwarded > connection.delivered) {
            _returning[id].outstanding = forwarded - connection.delivered;
        }
        _core.Adopt(std::move(connection));
    } else if (auto* frames = std::get_if<LoopFrames>(&item)) {
        _io.SendBatch(frames->id, frames->frames);
    } else if (auto* close = std::get_if<LoopCloseRequest>(&item)) {
        _io.Close(close->id, close->reason);
    }
}

void ServerLoop::Returned(ConnectionId id) {
    auto returning = _returning.find(id);
    std::vector<LoopItem> held = std::move(returning->second.held);
    // Replay goes through Deliver, not OnMessage, so if one held message makes the core hand the
    // connection away, the rest follow it there in order.
    _returning.erase(returning);
    for (LoopItem& item : held) {
        if (auto* message = std::get_if<LoopMessage>(&item)) {
            Deliver(id, message->text);
        } else {
            SocketClosed(id);
        }
    }
}

void ServerLoop::HandOver(HandedConnection&& connection, int loop) {
    const ConnectionId id = connection.id;
    if (!IsHome(id)) {
        // Home looks again and sends it on, so its route is only ever changed there.
        if (auto guest = _guests.find(id); guest != _guests.end()) {
            connection.delivered = guest->second;
            _guests.erase(guest);
        }
        To(HomeOf(id, _loopCount), LoopHandover{std::move(connection)});
        return;
    }
    // The count starts at 0 for every trip, like the guest count on the receiving loop, so the two
    // can be subtracted later.
    _away[id] = Route{loop, 0};
    To(loop, LoopHandover{std::move(connection)});
}

void ServerLoop::Send(ConnectionId connection, Frame frame) {
    SendBatch(connection, std::span<const Frame>(&frame, 1));
}

void ServerLoop::SendBatch(ConnectionId connection, std::span<const Frame> frames) {
    // With 4 loops, connection 6 is at home on loop 1, as (6 - 1) % 4 is 1; a core on another loop
    // sends its frames there.
    if (IsHome(connection)) {
        _io.SendBatch(connection, frames);
        return;
    }
    To(HomeOf(connection, _loopCount),
       LoopFrames{connection, std::vector<Frame>(frames.begin(), frames.end())});
}

void ServerLoop::Close(ConnectionId connection, const std::string& reason) {
    if (IsHome(connection)) {
        _io.Close(connection, reason);
        return;
    }
    // With the guest entry gone, Handle ignores the LoopSocketClosed that follows, so the core is
    // not told of a close it asked for itself.
    _guests.erase(connection);
    To(HomeOf(connection, _loopCount), LoopCloseRequest{connection, reason});
}

}  // namespace Net
