#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/property_set.hpp"
#include "sim/chaos_room_store.hpp"

namespace Net {
class InMemoryNetwork;
class ServerCore;
}  // namespace Net

namespace Sim {

class SimClient;

// The faults of `cardroom-sim --chaos SEED`, at random moments of a running game: a member
// leaving and coming back with its token, a connection dropped without a close, a client frozen
// for a while, a master hand-over, the master leaving while a bot is on turn, a latency spike
// (later messages wait, the order within a connection stays), and a server restart from its
// journal; a guarded write sent again later (a duplicate, also by a client back after a drop
// or a restart, as one that resends what it never saw answered). One fault that takes a member
// away at a time; everyone is back before the next.
// Client 0 (whose connection the run's checks listen on) is never taken away except by a
// restart.
class Chaos {
  public:
    struct Counts {
        int leaves = 0, drops = 0, freezes = 0, handOvers = 0, masterLeaves = 0, spikes = 0,
            restarts = 0, duplicates = 0;
    };
    // Seconds the server keeps a room without members.
    static constexpr double RoomGrace = 120;

    Chaos(std::uint64_t seed, Net::InMemoryNetwork& network,
          std::vector<std::unique_ptr<SimClient>>& clients, std::string room, std::ostream& log);

    // Gives a (new) server core the journal and the room grace.
    void Prepare(Net::ServerCore& core);
    // Before each frame at virtual time `now`; `room` is the room as the server applied it.
    void Tick(double now, const Net::PropertySet& room);
    bool Frozen(const SimClient& client) const;
    // Whether this client's scripted human clicks its cards (else the turn timer plays).
    bool Clicks(const SimClient& client) const;
    // The generator of this client's scripted human, which plays varied moves.
    std::mt19937_64* Variety(const SimClient& client);
    bool Fast() const { return _fast; }
    const Counts& Done() const { return _counts; }

  private:
    struct Fault {
        double backAt = -1;  // taken away: to come back from then on
        double frozenUntil = -1;
        bool connecting = false;
        bool joining = false;
        double joinSentAt = 0;
        bool clicks = true;
    };

    bool EveryoneBack() const;
    void Strike(const Net::PropertySet& room);
    void Away(std::size_t index, double seconds);
    void BringBack(std::size_t index);
    void Duplicate(std::size_t index);
    std::size_t MasterIndex() const;
    double Uniform(double low, double high);

    std::mt19937_64 _random;
    Net::InMemoryNetwork& _network;
    std::vector<std::unique_ptr<SimClient>>& _clients;
    std::string _room;
    std::ostream& _log;
    ChaosRoomStore _store;
    std::vector<Fault> _faults;
    std::vector<std::mt19937_64> _varieties;
    // Clients to send their last guarded write again, and when.
    std::vector<std::pair<double, std::size_t>> _duplicates;
    std::uint64_t _seed;
    Counts _counts;
    double _now = 0;
    double _nextStrike = 0;
    double _spikeEnds = -1;
    double _calmUntil = 0;  // no fault before then
    bool _fast = false;
};

}  // namespace Sim
