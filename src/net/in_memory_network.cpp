/*
 * Simulates a network between clients and a server core inside one process, on a virtual clock
 * that moves only when the caller advances it. Whatever either side sends becomes an event with a
 * due time, and AdvanceTo takes events from the queue, moves the clock to them and hands them to
 * the core or to the client's dispatcher. Per-connection links hold the state both ends share and
 * decide whether an event still counts on arrival. The core is flushed after each batch that
 * reached it and whenever its own timer falls due. A transport must be opened before it can send.
 */
#include "net/in_memory_network.hpp"

#include <algorithm>

namespace Net {

// Both ends of one connection as the network sees them.
struct InMemoryNetwork::Link {
    ConnectionId id = 0;
    std::string address;
    Dispatcher dispatcher;
    ClientTransportListener* listener = nullptr;  // null once the client closed or went away
    bool serverOpen = false;                      // the server core knows the connection
    bool serverClosed = false;                    // the server side is gone for good
    bool clientClosedNoticeSent = false;
    std::uint64_t lostBefore = 0;  // client-bound events scheduled before a drop are lost
    // Index 0 is towards the server, 1 towards the client.
    double lastDue[2] = {0, 0};    // per direction, to keep FIFO order
};

// The client's handle on one link. It holds only a reference to the network, which must outlive
// it; destroying it counts as closing, and does nothing more if the client had already closed.
class InMemoryNetwork::Transport : public ClientTransport {
  public:
    Transport(InMemoryNetwork& network, ConnectionId id) : _network(network), _id(id) {}
    ~Transport() override { _network.TransportGone(_id); }

    void Open(ClientTransportListener& listener) override {
        _network._links.at(_id)->listener = &listener;
        _network.ClientOpened(_id);
    }
    void Send(std::string text) override { _network.ClientSent(_id, std::move(text)); }
    void Close() override { _network.ClientClosed(_id); }

  private:
    InMemoryNetwork& _network;
    ConnectionId _id;
};

// Raising the upper latency to at least the lower keeps the range from being reversed: a minimum
// of 0.05 with a maximum of 0 becomes 0.05 to 0.05.
InMemoryNetwork::InMemoryNetwork(Settings settings)
    : _settings(settings),
      _server(std::make_unique<ServerCore>(settings.limits, static_cast<ConnectionSink&>(*this))),
      _random(settings.seed),
      _latency(settings.minLatency, std::max(settings.minLatency, settings.maxLatency)) {
    // The server's rate budgets run on the same virtual time as the deliveries.
    _server->SetSteadyClock([this] { return _now; });
}

InMemoryNetwork::~InMemoryNetwork() = default;

// Only records the link; the server hears nothing until the transport is opened.
std::unique_ptr<ClientTransport> InMemoryNetwork::CreateTransport(Dispatcher dispatcher,
                                                                  std::string peerAddress) {
    auto link = std::make_shared<Link>();
    link->id = _nextConnection++;
    link->address = std::move(peerAddress);
    link->dispatcher = std::move(dispatcher);
    _links.emplace(link->id, link);
    return std::make_unique<Transport>(*this, link->id);
}

void InMemoryNetwork::Schedule(Kind kind, ConnectionId connection, Frame text) {
    auto found = _links.find(connection);
    if (found == _links.end()) {
        return;
    }
    bool toServer =
        kind == Kind::ServerOpen || kind == Kind::ServerMessage || kind == Kind::ServerClose;
    double& last = found->second->lastDue[toServer ? 0 : 1];
    // An event is never due before the previous one in its direction. If one is due at 1.3 and the
    // next, sent at 1.1, draws a latency of 0.1, its 1.2 is raised to 1.3 so it cannot overtake.
    double due = std::max(_now + _latency(_random) + _extraLatency, last);
    last = due;
    _events.push({due, _sequence++, kind, connection, std::move(text)});
}

void InMemoryNetwork::ClientOpened(ConnectionId connection) {
    Schedule(Kind::ServerOpen, connection, nullptr);
}

void InMemoryNetwork::ClientSent(ConnectionId connection, std::string text) {
    auto found = _links.find(connection);
    if (found == _links.end() || found->second->listener == nullptr) {
        return;
    }
    Schedule(Kind::ServerMessage, connection, std::make_shared<const std::string>(std::move(text)));
}

void InMemoryNetwork::ClientClosed(ConnectionId connection) {
    auto found = _links.find(connection);
    if (found == _links.end() || found->second->listener == nullptr) {
        return;
    }
    // Clearing the listener at once silences client-bound events still queued, while the server
    // learns of the close only after the messages sent before it.
    found->second->listener = nullptr;
    Schedule(Kind::ServerClose, connection, nullptr);
}

void InMemoryNetwork::TransportGone(ConnectionId connection) {
    ClientClosed(connection);
}

void InMemoryNetwork::Send(ConnectionId connection, Frame frame) {
    Schedule(Kind::ClientMessage, connection, std::move(frame));
}

// The core started this close, so it gets no OnClose back. Frames it sent earlier still arrive
// ahead of the notice, unlike with Drop.
void InMemoryNetwork::Close(ConnectionId connection, const std::string& reason) {
    auto found = _links.find(connection);
    if (found == _links.end()) {
        return;
    }
    found->second->serverClosed = true;
    found->second->serverOpen = false;
    Schedule(Kind::ClientClosed, connection, std::make_shared<const std::string>(reason));
}

void InMemoryNetwork::Drop(ConnectionId connection) {
    auto found = _links.find(connection);
    if (found == _links.end() || found->second->serverClosed) {
        return;
    }
    Link& link = *found->second;
    link.serverClosed = true;
    if (link.serverOpen) {
        link.serverOpen = false;
        _server->OnClose(connection);
        // Flushed before the loss mark is set below, so frames the core sends to this connection
        // in reaction are lost as well.
        _server->Flush();
    }
    // Whatever was in flight on this connection is lost: only the closed notice remains.
    link.lostBefore = _sequence;
    // The notice takes the sequence number just stored as the mark. With a mark of 40, events up
    // to 39 are discarded and the notice, numbered 40, passes.
    Schedule(Kind::ClientClosed, connection,
             std::make_shared<const std::string>("connection lost"));
}

void InMemoryNetwork::DropAll() {
    // The list is a copy, so drops may change the links while it is walked.
    for (ConnectionId id : OpenConnections()) {
        Drop(id);
    }
}

void InMemoryNetwork::RestartServer(const std::function<void(ServerCore&)>& prepare) {
    DropAll();
    // The old core is destroyed before its successor is built, so two never share this sink.
    // Virtual time carries on, and `prepare` runs before any event reaches the new core.
    _server.reset();
    _server = std::make_unique<ServerCore>(_settings.limits, static_cast<ConnectionSink&>(*this));
    _server->SetSteadyClock([this] { return _now; });
    if (prepare) {
        prepare(*_server);
    }
}

std::vector<ConnectionId> InMemoryNetwork::OpenConnections() const {
    std::vector<ConnectionId> open;
    for (const auto& [id, link] : _links) {
        if (link->serverOpen) {
            open.push_back(id);
        }
    }
    return open;
}

std::optional<double> InMemoryNetwork::NextDue() const {
    const std::optional<double> timer = _server->NextTimer();
    if (_events.empty()) {
        return timer;
    }
    return timer ? std::min(*timer, _events.top().due) : _events.top().due;
}

void InMemoryNetwork::AdvanceTo(double seconds) {
    for (;;) {
        // A move the server makes itself (a bot's, a run-out turn's) is a batch of its own.
        const std::optional<double> timer = _server->NextTimer();
        // On a tie the event goes first, and the flush after its batch may already serve the
        // timer. The loop relies on Flush clearing or moving a timer that is due.
        if (timer && *timer <= seconds && (_events.empty() || *timer < _events.top().due)) {
            _now = std::max(_now, *timer);
            _server->Flush();
            continue;
        }
        if (_events.empty() || _events.top().due > seconds) {
            break;
        }
        double due = _events.top().due;
        _now = std::max(_now, due);
        bool serverTouched = false;
        // Everything due at the same moment is one server batch.
        while (!_events.empty() && _events.top().due == due) {
            // Copied before the pop, because delivering may push new events; with zero latency
            // those can join this same batch.
            Event event = _events.top();
            _events.pop();
            serverTouched = serverTouched || event.kind == Kind::ServerOpen ||
                            event.kind == Kind::ServerMessage || event.kind == Kind::ServerClose;
            Deliver(event);
        }
        if (serverTouched) {
            _server->Flush();
        }
    }
    _now = std::max(_now, seconds);
}

// Returns once neither events nor a server timer remain, so a core that keeps setting timers keeps
// it running.
double InMemoryNetwork::RunUntilIdle() {
    while (auto next = NextDue()) {
        AdvanceTo(*next);
    }
    return _now;
}

void InMemoryNetwork::Deliver(const Event& event) {
    auto found = _links.find(event.connection);
    if (found == _links.end()) {
        return;
    }
    std::shared_ptr<Link> link = found->second;
    switch (event.kind) {
        case Kind::ServerOpen:
            // If the client closed before its open arrived, the core never hears of the
            // connection, and the later ServerClose finds it not open.
            if (link->serverClosed || link->listener == nullptr) {
                return;
            }
            link->serverOpen = true;
            // Scheduled before anything the server says, so the client hears "open" first.
            Schedule(Kind::ClientOpen, link->id, nullptr);
            _server->OnOpen(link->id, link->address);
            return;
        case Kind::ServerMessage:
            if (link->serverOpen) {
                _server->OnMessage(link->id, *event.text);
            }
            return;
        case Kind::ServerClose:
            if (link->serverOpen) {
                link->serverOpen = false;
                link->serverClosed = true;
                _server->OnClose(link->id);
            }
            return;
        case Kind::ClientOpen:
        case Kind::ClientMessage:
        case Kind::ClientClosed:
            break;
    }
    if (link->listener == nullptr || link->clientClosedNoticeSent) {
        return;
    }
    if (event.sequence < link->lostBefore) {
        return;
    }
    if (event.kind == Kind::ClientClosed) {
        // Set when the notice is dispatched, so nothing scheduled later, including a second
        // notice, reaches the client.
        link->clientClosedNoticeSent = true;
    }
    // The listener is looked up again when the task runs: the client may have closed meanwhile.
    std::weak_ptr<Link> weak = link;
    Kind kind = event.kind;
    Frame text = event.text;
    link->dispatcher([weak, kind, text] {
        auto alive = weak.lock();
        if (!alive || alive->listener == nullptr) {
            return;
        }
        ClientTransportListener* listener = alive->listener;
        if (kind == Kind::ClientOpen) {
            listener->OnTransportOpen();
        } else if (kind == Kind::ClientMessage) {
            listener->OnTransportMessage(*text);
        } else {
            // Cleared before the callback, so a client that closes or destroys its transport in
            // there schedules no further close.
            alive->listener = nullptr;
            listener->OnTransportClosed(*text);
        }
    });
}

}  // namespace Net
