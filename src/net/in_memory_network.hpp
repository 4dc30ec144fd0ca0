#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "net/client_transport.hpp"
#include "net/connection_sink.hpp"
#include "net/server_core.hpp"

namespace Net {

// A server core and its clients in one process, on virtual time. Every message (both ways)
// takes a latency drawn from a seeded generator; messages of one connection keep their order.
// Nothing moves until the owner advances time, so the same seed and the same calls give the
// same run. The network must outlive its transports.
class InMemoryNetwork : private ConnectionSink {
  public:
    struct Settings {
        std::uint64_t seed = 1;
        double minLatency = 0.01;  // seconds
        double maxLatency = 0.05;
        ServerLimits limits;
    };

    explicit InMemoryNetwork(Settings settings);
    ~InMemoryNetwork() override;

    // A transport for one client; listener calls go through the dispatcher.
    std::unique_ptr<ClientTransport> CreateTransport(Dispatcher dispatcher,
                                                     std::string peerAddress = "10.0.0.1");

    // Delivers, in order, everything due up to `seconds` (never goes back in time).
    void AdvanceTo(double seconds);
    // Same as AdvanceTo: for drivers that already track the current time.
    void DeliverDue(double now) { AdvanceTo(now); }
    // AdvanceTo the time at which nothing is in flight any more; returns that time. (While the
    // server plays bots in a room it runs, that time never comes.)
    double RunUntilIdle();
    double Now() const { return _now; }
    std::optional<double> NextDue() const;

    // Fault injection: the server sees the connection close now, the client hears
    // "connection lost" after a latency, and everything in flight on it is lost.
    void Drop(ConnectionId connection);
    void DropAll();
    std::vector<ConnectionId> OpenConnections() const;
    // The connection of the transport made last.
    ConnectionId LastConnection() const { return _nextConnection - 1; }
    // Fault injection: the server dies and a new one starts at once. Every connection is lost
    // (as in Drop); `prepare` sets the new core up before anything reaches it.
    void RestartServer(const std::function<void(ServerCore&)>& prepare);
    // Added to the latency of every message scheduled from now on (a spike; 0 ends it). Order
    // within a connection is kept.
    void SetExtraLatency(double seconds) { _extraLatency = seconds; }

    ServerCore& Server() { return *_server; }

  private:
    class Transport;
    struct Link;
    enum class Kind {
        ServerOpen,
        ServerMessage,
        ServerClose,
        ClientOpen,
        ClientMessage,
        ClientClosed
    };
    struct Event {
        double due;
        std::uint64_t sequence;
        Kind kind;
        ConnectionId connection;
        Frame text;
        bool operator>(const Event& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };

    void Send(ConnectionId connection, Frame frame) override;
    void Close(ConnectionId connection, const std::string& reason) override;

    void Schedule(Kind kind, ConnectionId connection, Frame text);
    void Deliver(const Event& event);
    // Called by transports.
    void ClientOpened(ConnectionId connection);
    void ClientSent(ConnectionId connection, std::string text);
    void ClientClosed(ConnectionId connection);
    void TransportGone(ConnectionId connection);

    Settings _settings;
    std::unique_ptr<ServerCore> _server;
    double _extraLatency = 0;
    std::mt19937_64 _random;
    std::uniform_real_distribution<double> _latency;
    std::priority_queue<Event, std::vector<Event>, std::greater<>> _events;
    std::map<ConnectionId, std::shared_ptr<Link>> _links;
    double _now = 0;
    std::uint64_t _sequence = 0;
    ConnectionId _nextConnection = 1;
};

}  // namespace Net
