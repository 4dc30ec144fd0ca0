#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/room_truth.hpp"
#include "sim/sim_game_table.hpp"
#include "sim/sim_options.hpp"

namespace Net {
class InMemoryNetwork;
class RoomListener;
}  // namespace Net

namespace Sim {

class SimClient;
class Chaos;

// One run: C engines in one room (offline for C = 1, else online on the in-memory network
// against the server core), bots in the other seats, all on one virtual clock, until every
// client has played the last game to the end of its end state.
class Simulation {
  public:
    struct Result {
        int games = 0;
        int steps = 0;
        int desyncs = 0;
        int lostCards = 0;
        double wallSeconds = 0;
        std::vector<int> points;  // per seat, as the room holds them
        bool stalled = false;
        // Chaos runs: tables that went without a write for too long, points written outside a
        // game's end, and the faults made.
        int stuck = 0;
        int pointsErrors = 0;
        std::string chaos;
        // Set when a game's position came back: the game can never end (the rules allow it).
        std::optional<std::pair<int, int>> endless;  // the two steps of the same position
        // Set when a table waited for a move longer than it may: the step it waited at.
        std::optional<int> stall;
    };

    // Seconds of virtual time per frame.
    static constexpr double FrameTime = 0.1;

    Simulation(const SimOptions& options, const SimGameTable::Entry& game, std::ostream& log);
    ~Simulation();

    Result Run();

  private:
    SimClient& AddClient(int index);
    bool Setup();
    void Step();
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    void AfterStep();
    void CheckClients();
    void CheckStall();
    void OnApplied(int actor, const Net::PropertySet& props);
    int GamesEndedByAll() const;
    void NotePosition(const Net::PropertySet& props);
    void CheckPoints(const Net::PropertySet& props);
    int GamesEnded() const;

    SimOptions _options;
    const SimGameTable::Entry& _game;
    std::ostream& _log;
    std::unique_ptr<Net::InMemoryNetwork> _network;
    std::unique_ptr<Net::RoomListener> _offlineTap;
    std::unique_ptr<Chaos> _chaos;
    // The end-of-game writes seen (chaos runs count games by them).
    int _endWrites = 0;
    std::vector<std::unique_ptr<SimClient>> _clients;
    std::optional<RoomTruth> _truth;
    Result _result;
    double _now = 0;
    // When the last write was applied, and since when every client has waited for a move.
    double _lastWriteAt = 0;
    std::optional<double> _waitingSince;
    // The positions of the running game at its decision states, by hash, with their steps.
    std::unordered_map<std::size_t, int> _positions;
    // Every pile of the game's table that holds cards of the deck.
    std::vector<std::string> _pileKeys;
};

}  // namespace Sim
