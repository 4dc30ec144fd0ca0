/*
 * Injects faults into a running simulated game and brings the struck clients back. Tick drives it:
 * it takes the time, ends a due latency spike, moves returning clients on, sends due duplicates
 * and only then may strike anew. Strike draws a fault and records in _faults which clients are
 * away or frozen; BringBack polls those away back into the room over later ticks, and EveryoneBack
 * holds off the next strike until then. The draws share one seeded generator, so their order
 * shapes the run: an added draw shifts all later ones.
 */
#include "sim/chaos.hpp"

#include <algorithm>
#include <ostream>

#include "app/scene/room_scene.hpp"
#include "core/lobby_selections.hpp"
#include "engine/game_object.hpp"
#include "games/game_base.hpp"
#include "net/in_memory_network.hpp"
#include "net/room.hpp"
#include "sim/sim_client.hpp"

namespace Sim {

namespace {

// How long the reconnecting side waits, as the lobby does.
constexpr double kReconnectDelay = 2.0;

}  // namespace

Chaos::Chaos(std::uint64_t seed, Net::InMemoryNetwork& network,
             std::vector<std::unique_ptr<SimClient>>& clients, std::string room, std::ostream& log)
    : _random(seed),
      _network(network),
      _clients(clients),
      _room(std::move(room)),
      _log(log),
      _seed(seed) {
    _fast = Uniform(0, 1) < 0.5;
    _nextStrike = Uniform(5, 15);
}

double Chaos::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(_random);
}

void Chaos::Prepare(Net::ServerCore& core) {
    _store.Prepare(core, RoomGrace, [this] { return _network.Now(); });
}

// Judged by the time of the last Tick; a client that has no fault entry yet counts as not frozen.
bool Chaos::Frozen(const SimClient& client) const {
    const auto index = static_cast<std::size_t>(client.Index);
    return index < _faults.size() && _faults[index].frozenUntil > _now;
}

bool Chaos::Clicks(const SimClient& client) const {
    const auto index = static_cast<std::size_t>(client.Index);
    return index >= _faults.size() || _faults[index].clicks;
}

// The seed depends on the client's index alone, so it does not matter which client asks first. The
// pointer holds only until a call for a higher index grows the vector.
std::mt19937_64* Chaos::Variety(const SimClient& client) {
    const auto index = static_cast<std::size_t>(client.Index);
    while (_varieties.size() <= index)
        _varieties.emplace_back(_seed * 0x9E3779B97F4A7C15ull + _varieties.size() + 1);
    return &_varieties[index];
}

// A backAt of 0 or more marks a client as away. Latency spikes and waiting duplicates do not
// count, so a strike can fall during either.
bool Chaos::EveryoneBack() const {
    for (const Fault& fault : _faults)
        if (fault.backAt >= 0 || fault.frozenUntil > _now)
            return false;
    return true;
}

// Gives the client count when no client in a room is its master; callers must check for that
// before indexing.
std::size_t Chaos::MasterIndex() const {
    for (std::size_t i = 0; i < _clients.size(); ++i) {
        const Net::Room* room = _clients[i]->CurrentRoom();
        if (room != nullptr && room->masterActor == _clients[i]->Room->LocalActor())
            return i;
    }
    return _clients.size();
}

void Chaos::Tick(double now, const Net::PropertySet& room) {
    // Set first, because the helpers called below reckon from _now.
    _now = now;
    while (_faults.size() < _clients.size()) {
        Fault fault;
        fault.clicks = _faults.empty() || Uniform(0, 1) < 0.6;
        _faults.push_back(fault);
    }
    if (_spikeEnds >= 0 && now >= _spikeEnds) {
        _network.SetExtraLatency(0);
        _spikeEnds = -1;
    }
    for (std::size_t i = 0; i < _faults.size(); ++i)
        if (_faults[i].backAt >= 0 && now >= _faults[i].backAt)
            BringBack(i);
    // An entry is dropped once due, even if Duplicate finds nothing to send. BringBack appends to
    // this list, so it runs before the erase and not within it.
    std::erase_if(_duplicates, [&](const std::pair<double, std::size_t>& due) {
        if (now < due.first)
            return false;
        Duplicate(due.second);
        return true;
    });
    const bool running = Games::GameBase::GetInt(room, "step", 0) > 3;
    if (now < _nextStrike || !running)
        return;
    if (!EveryoneBack()) {
        _nextStrike = now + 1;
        return;
    }
    Strike(room);
    // Drawn anew even when Strike returned without a fault. After a 10 s freeze at 100, _calmUntil
    // is 135 and overrides the 104 to 120 drawn here.
    _nextStrike = std::max(now + Uniform(4, 20), _calmUntil);
}

// Clears the progress flags so that BringBack starts with a fresh connect or join.
void Chaos::Away(std::size_t index, double seconds) {
    _faults[index].backAt = _now + seconds;
    _faults[index].connecting = false;
    _faults[index].joining = false;
}

void Chaos::Strike(const Net::PropertySet& room) {
    const std::size_t count = _clients.size();
    // With 4 clients the draw truncates to 0, 1 or 2 and picks client 1, 2 or 3, which spares
    // client 0. The min below guards against a draw rounded up to its bound.
    const std::size_t other = 1 + static_cast<std::size_t>(Uniform(0, count - 1));
    SimClient& victim = *_clients[std::min(other, count - 1)];
    const std::size_t v = static_cast<std::size_t>(victim.Index);
    // The width of each range is its weight: leaving has 3 parts of 18, a restart the last 1.5.
    const double pick = Uniform(0, 18);
    if (pick < 3) {
        ++_counts.leaves;
        _log << "chaos " << _now << ": " << victim.Nickname << " leaves\n";
        victim.Room->LeaveRoom();
        // Now and then for longer than a seat's grace: the master's bot plays it meanwhile.
        Away(v, Uniform(0, 1) < 0.25 ? Uniform(80, 110) : Uniform(1, 20));
    } else if (pick < 6) {
        ++_counts.drops;
        _log << "chaos " << _now << ": " << victim.Nickname << "'s connection drops\n";
        _network.Drop(victim.Connection);
        // At most 2 + 110 = 112 s away, which stays below the 120 s of RoomGrace.
        Away(v, kReconnectDelay + (Uniform(0, 1) < 0.25 ? Uniform(80, 110) : Uniform(0, 20)));
    } else if (pick < 8) {
        ++_counts.freezes;
        _log << "chaos " << _now << ": " << victim.Nickname << " freezes\n";
        _faults[v].frozenUntil = _now + Uniform(1, 15);
        // Thawed, it gets to play a turn before the next fault, as one that comes back.
        _calmUntil = _faults[v].frozenUntil + 25;
    } else if (pick < 10) {
        const std::size_t master = MasterIndex();
        if (master >= count)
            return;
        // Steps 1 to count - 1 places on from the master, wrapping round: with 4 clients, master 2
        // and a draw of 1, this gives client 0.
        const std::size_t to =
            (master + 1 + static_cast<std::size_t>(Uniform(0, count - 1))) % count;
        if (to == master || _clients[to]->CurrentRoom() == nullptr)
            return;
        ++_counts.handOvers;
        _log << "chaos " << _now << ": master " << _clients[master]->Nickname << " hands over to "
             << _clients[to]->Nickname << '\n';
        _clients[master]->Room->SetMasterClient(_clients[to]->Room->LocalActor());
    } else if (pick < 12) {
        const std::size_t master = MasterIndex();
        if (master >= count)
            return;
        // Client 0 must not be sent away, so it passes the role to the victim instead, and a later
        // draw can find a master that may leave.
        if (master == 0) {
            ++_counts.handOvers;
            _clients[0]->Room->SetMasterClient(victim.Room->LocalActor());
            return;
        }
        const int current = Games::GameBase::GetInt(room, "current", -1);
        auto id = room.find("player" + std::to_string(current) + "-ID");
        if (id == room.end() || !(id->second == Net::Value("-1")))
            return;  // only while a bot is on turn
        ++_counts.masterLeaves;
        _log << "chaos " << _now << ": master " << _clients[master]->Nickname
             << " leaves while a bot is on turn\n";
        _clients[master]->Room->LeaveRoom();
        Away(master, Uniform(1, 15));
    } else if (pick < 14.5) {
        ++_counts.spikes;
        const double extra = Uniform(0.2, 1.5);
        _log << "chaos " << _now << ": latency +" << extra << " s\n";
        _network.SetExtraLatency(extra);
        // A spike drawn during another replaces both its latency and its end.
        _spikeEnds = _now + Uniform(1, 6);
    } else if (pick < 16.5) {
        const std::size_t index = static_cast<std::size_t>(Uniform(0, static_cast<double>(count)));
        _duplicates.emplace_back(_now + Uniform(0.05, 3), std::min(index, count - 1));
    } else {
        ++_counts.restarts;
        _log << "chaos " << _now << ": the server restarts from its journal\n";
        // The new core gets the same _store as the old one, which is how the journal carries over.
        _network.RestartServer([this](Net::ServerCore& core) { Prepare(core); });
        for (std::size_t i = 0; i < count; ++i)
            Away(i, kReconnectDelay + Uniform(0, 3));
    }
}

void Chaos::Duplicate(std::size_t index) {
    SimClient& client = *_clients[index];
    if (client.CurrentRoom() == nullptr || !client.SendRaw || client.LastGuardedWrite.empty())
        return;
    ++_counts.duplicates;
    _log << "chaos " << _now << ": " << client.Nickname << " sends its last write again\n";
    client.SendRaw(client.LastGuardedWrite);
}

// Called on every tick from backAt on, each call taking at most one step: connect, wait for the
// lobby, join, then settle once the room is there.
void Chaos::BringBack(std::size_t index) {
    SimClient& client = *_clients[index];
    Fault& fault = _faults[index];
    if (client.CurrentRoom() != nullptr) {
        if (!client.Scene.Screen->ActiveSelf())
            client.In([&] {
                client.Scene.Open();
                return 0;
            });
        // Resets backAt to -1, which ends these calls; only the choice whether the client clicks
        // is kept.
        fault = Fault{.clicks = fault.clicks};
        // Back in the room, it may send again the last write it never saw answered.
        if (Uniform(0, 1) < 0.5)
            _duplicates.emplace_back(_now + Uniform(0, 1), index);
        // A player who comes back gets to play a turn (the longest turn time is 20 s) before
        // the next fault.
        _nextStrike = std::max(_nextStrike, _now + 25);
        return;
    }
    if (!client.Room->IsConnected()) {
        if (!fault.connecting) {
            fault.connecting = true;
            // Cleared before connecting, since a value left from the lost connection would let the
            // join go out too early.
            client.InLobby = false;
            client.Room->Connect("2");
        }
        return;
    }
    fault.connecting = false;
    if (!client.InLobby)
        return;
    // A join sent at 40 is repeated from 45 on if the client is still in no room.
    if (fault.joining && _now - fault.joinSentAt < 5)
        return;
    fault.joining = true;
    fault.joinSentAt = _now;
    client.In([] { return Core::LobbySelections::Current().Returning = true; });
    client.Room->JoinRoom(_room);
}

}  // namespace Sim
