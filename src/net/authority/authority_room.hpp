#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/authority/authority_game.hpp"
#include "net/error_code.hpp"
#include "net/messages/authority_request.hpp"
#include "net/messages/move_message.hpp"
#include "rules/room_value.hpp"

namespace Net::Authority {

// One applied move or transition: the true write (for the room's store and the record) and
// what each audience sees change, as the text of a props object ("" when it sees nothing
// change). views[0] is the spectators', views[1 + seat] a seat's.
struct ViewChange {
    int actor = 0;  // the member who moved; 0 for the server
    Rules::RoomProperties write;
    std::array<std::string, 5> views;

    const std::string& ViewOf(int audience) const {
        return views[static_cast<std::size_t>(audience + 1)];
    }
};

// A room the server runs: the true position of its game, the seats' holders, the bots' and
// the turn timer's moves, the per-seat views of every change and the record of each game.
// No I/O and no clock of its own: the room server feeds it the time.
class AuthorityRoom {
  public:
    // Whether the seat's holder is in the room now, by nickname.
    using Presence = std::function<bool(std::string_view nickname)>;
    // Where the seeds of the deals and of the bots' draws come from.
    using SeedSource = std::function<std::int32_t()>;
    // Seeds from the kernel's cryptographic generator: no member can foresee a deal.
    static std::int32_t SecureSeed();

    // Null for a game the server does not run or a table of other than 2 or 4 seats. With
    // `record`, each finished game's transcript is kept for TakeFinishedGame.
    static std::unique_ptr<AuthorityRoom> Make(const Messages::AuthorityRequest& request,
                                               int players, bool record,
                                               SeedSource seeds = SecureSeed);

    const Messages::AuthorityRequest& Request() const { return _request; }
    int Players() const { return _game->Players(); }
    int Step() const { return _game->Step(); }
    // The game keys and their true values.
    const Rules::RoomProperties& Truth() const { return _truth; }

    // Keys only the server writes: the game's position, its points, "game" and "speed".
    bool IsGameKey(std::string_view key) const;
    // Keys a compare-and-set or a random join may test: what every member sees alike.
    bool MayCompare(std::string_view key) const;

    // The seat whose holder a key ("player{s}-ID") names, for this table.
    std::optional<int> SeatOfHolderKey(std::string_view key) const;
    // Why `writer` may not set seat's holder to `holder` (nothing: remove): a seat is claimed
    // for oneself or a bot and freed by its holder or when its holder is gone, until the first
    // deal; then only the master puts a bot on the seat of a human who left.
    std::optional<std::string> HolderRefusal(int seat, const std::optional<std::string>& holder,
                                             std::string_view writer, bool writerIsMaster,
                                             const Presence& present) const;
    void SetHolder(int seat, std::optional<std::string> holder);
    // The seat a member sees the table from, or kSpectator.
    int AudienceOf(std::string_view nickname) const;

    // The audience's view of one game key as wire text; "" for nothing.
    std::string ViewText(int audience, std::string_view key) const;
    // The props object text that takes a member's view from one audience's to another's, ""
    // when the two are alike.
    std::string SwitchText(int from, int to) const;

    // A member's move, checked in order: a seat, the step, the turn, the game's kind of move
    // and its legality. None when applied (with every change it set off in `out`).
    ErrorCode Move(std::string_view nickname, int actor, const Messages::MoveMessage& move,
                   double now, const Presence& present, std::vector<ViewChange>& out);
    // Every transition that is due, the bots' moves and the turn timer's moves whose time has
    // come. Nothing runs until every seat is held.
    void Run(double now, const Presence& present, std::vector<ViewChange>& out);
    // When Run has something to do next, if anything.
    std::optional<double> Due() const { return _due; }
    // Why the room stopped playing ("" while it plays): the rules refused its own position.
    const std::string& Failure() const { return _failure; }

    // The transcript of the game that finished last, once: JSON lines as cardroom-sim
    // --transcript writes them (a "create" line, then one line per write).
    std::optional<std::string> TakeFinishedGame();

    // Seconds a human has for a decision, and a bot waits before it decides.
    double TurnSeconds() const;
    double BotSeconds() const;

  private:
    AuthorityRoom(const Messages::AuthorityRequest& request, std::unique_ptr<AuthorityGame> game,
                  bool record, SeedSource seeds);
    bool AllSeated() const;
    void Apply(int actor, const std::function<std::optional<Rules::RoomProperties>()>& change,
               double now, std::vector<ViewChange>& out);
    void BeginRecord();
    void RecordWrite(int actor, const Rules::RoomProperties& write, double now);

    Messages::AuthorityRequest _request;
    std::unique_ptr<AuthorityGame> _game;
    Rules::RoomProperties _truth;
    std::array<std::string, 4> _holders;
    std::vector<std::string> _pileDependent;  // keys whose views follow the piles
    bool _dealt = false;                      // the first game began: the seats are fixed
    std::optional<double> _due;
    int _dueStep = -1;
    double _dealShownAt = 0;  // when the table has shown the last deal
    std::string _failure;
    bool _record = false;
    SeedSource _seeds;
    std::string _transcript;
    std::optional<std::string> _finished;
};

}  // namespace Net::Authority
