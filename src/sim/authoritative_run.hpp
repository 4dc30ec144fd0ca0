#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/property_set.hpp"
#include "rules/room_value.hpp"
#include "sim/leak_watch.hpp"
#include "sim/room_truth.hpp"
#include "sim/sim_game_table.hpp"
#include "sim/sim_options.hpp"
#include "sim/simulation.hpp"

namespace Net {
class InMemoryNetwork;
namespace Authority {
class GameFiles;
struct ViewChange;
}  // namespace Authority
}  // namespace Net

namespace Sim {

class AuthorityMember;
class SimClient;

// One run in a room the server runs: the clients' members take the first seats, the master
// puts bots on the others and, where a bot holds a seat, one more member watches from none
// (with --humans none the one client watches a table of bots). The in-process server deals, plays
// the bots and the run-out turns; a seated member in auto mode answers its turns after a moment's
// thought with the rules core's bot deciding from the member's view alone. After every event each
// member's view is checked against the server's true position at the view's step, every write of
// the true position for lost cards, and every frame a member receives for cards it may not see.
class AuthoritativeRun {
  public:
    struct Result {
        Simulation::Result totals;
        int members = 0;
        long frames = 0;
        int leaks = 0;
        std::string firstLeak;
        int moves = 0;
        int refused = 0;
        // Moves refused as stale because the server's timer had moved for the seat first.
        int late = 0;
        // Whole game clients among the members.
        int gameClients = 0;
    };

    AuthoritativeRun(const SimOptions& options, const SimGameTable::Entry& game, std::ostream& log);
    ~AuthoritativeRun();

    Result Run();

  private:
    struct Player;

    bool Setup();
    bool SetupClients();
    Player& AddMember(int index, const std::string& nickname);
    SimClient& AddClient(int index);
    void Step();
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    void OnChange(const Net::Authority::ViewChange& change);
    // A frame a member received; `viewStep` is the receiver's step before it.
    void Scan(std::string_view who, int seat, long frame, const std::string& text,
              const nlohmann::json& message, int viewStep);
    void Play(Player& player);
    void CheckView(Player& player);
    void CheckClient(SimClient& client);
    // A receiver's view at `step` against its seat's view of the true position there.
    void Compare(const std::string& who, int seat, int step, const Rules::RoomProperties& view);
    // At a human's turn, the client's piles against its view.
    void CheckTable(SimClient& client);
    void CheckScores();
    // A game client's move refused: late when the server's timer took the step first.
    void Refused(SimClient& client, const std::string& text, const nlohmann::json& message);
    // The true position after the last write of `step` (-1: the latest), null when gone.
    const Net::PropertySet* TruthAt(int step) const;
    int TruthStep() const;

    SimOptions _options;
    const SimGameTable::Entry& _game;
    std::ostream& _log;
    std::unique_ptr<Net::Authority::GameFiles> _record;
    std::unique_ptr<Net::InMemoryNetwork> _network;
    std::vector<std::unique_ptr<Player>> _players;
    // The game's client plays these rooms: the clients are whole game clients.
    bool _gameClients = false;
    std::vector<std::unique_ptr<SimClient>> _clients;
    // Per client: the frames it received, the step at which its table was last checked.
    std::vector<long> _clientFrames;
    std::vector<int> _tableSteps;
    // The step of each client's last move sent.
    std::vector<int> _sentSteps;
    // Who ended each recent step (the actor of the write that left it; 0: the server).
    std::map<int, int> _leftBy;
    // The room before the first deal, and its seats' holders as claimed.
    Net::PropertySet _initial;
    std::optional<RoomTruth> _truth;
    // Every game key the server ever wrote in the room.
    std::set<std::string> _gameKeys;
    std::vector<std::string> _pileKeys;
    LeakWatch _leaks;
    Result _result;
    double _now = 0;
    double _lastWriteAt = 0;
    int _endWrites = 0;
};

}  // namespace Sim
