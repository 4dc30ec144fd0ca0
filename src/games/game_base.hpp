#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/room_table.hpp"
#include "engine/routine.hpp"
#include "engine/signal.hpp"
#include "engine/template.hpp"
#include "games/served_rules.hpp"
#include "games/state_impl.hpp"
#include "net/callback_component.hpp"
#include "net/property_set.hpp"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Cards {
class Card;
class CardStack;
}  // namespace Cards

namespace UI {
class Timer;
class ResultPanel;
struct GameResult;
}  // namespace UI

namespace Core {
class Player;
}

namespace Games {

class ServedTable;

// The replicated state machine every client runs. The game state lives in the room properties;
// every applied "state" write is queued here with its payload and played in order by Loop().
// A game's controller derives from this and supplies its states through the virtuals below;
// the room controller enables it once the room is full and disables it when the room closes.
class GameBase : public Net::CallbackComponent {
  public:
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";

    GameBase();
    ~GameBase() override;

    // Scene references.
    Cards::CardStack* Deck = nullptr;
    Cards::CardStack* Board = nullptr;
    // Builds one hand pile, inactive (the game names it "Hand{seat}" before activating it).
    Platform::Template HandTemplate;
    UI::Timer* Timer = nullptr;
    Platform::Button* AltActionButton = nullptr;
    // Where the end of a game is shown, or null (headless clients of the simulator).
    UI::ResultPanel* Results = nullptr;

  private:
    // Where the player on turn is kept when the game is made outside an engine (rules tests).
    Core::Player* _detachedTurn = nullptr;

  public:
    // The player on turn. It is the room table's, so that what reads the table (the players'
    // boxes, the dialogs) knows whose turn it is without knowing the game.
    Core::Player*& CurrentPlayer = TurnSlot(_detachedTurn);
    // True while a decision state waits for the player on turn (also on clients that do not act).
    bool InPlay = false;
    // Games this client has played to the end of their end state.
    int GamesEnded = 0;
    // Seconds a human has for a decision.
    int TurnTime = 6;
    std::deque<std::unique_ptr<StateImpl>> BufferedStatesQueue;
    // The room "step" written together with the state being played.
    int _step = 0;

    // The dialog in which a joining user picks a seat, or null.
    virtual Platform::GameObject* SeatPicker() const { return nullptr; }

    // The Card of the active object named cardRef, or null.
    static Cards::Card* GetCard(const std::string& cardRef);
    static std::vector<Cards::Card*> GetCards(const std::vector<std::string>& cardsRef);

    // props["step"] = _step + 1, written without expected values (a human's own decision).
    bool SetProperties(Net::PropertySet props);
    // props["step"] = _step + 1, written only if the room's "step" is still _step.
    bool TrySetProperties(Net::PropertySet props);
    // The decision of the player on turn: guarded for a bot or a stand-in, unguarded for the
    // local human, except the human's first one after this client came back into a running
    // game (the master's stand-in may be deciding that same turn; one of the two gets through).
    bool WriteDecision(Net::PropertySet props);

    // Seat to player, null for a seat nobody holds.
    static Core::Player* PlayerAt(int seat);

    // The player who moves after CurrentPlayer (RoomTable::Right unless the game says otherwise).
    virtual Core::Player* NextPlayer();

    // Whether a state is waiting behind the one being played.
    bool HasQueuedState() const { return !BufferedStatesQueue.empty(); }
    // A decision state's wait: until this client acts for CurrentPlayer or a later state is
    // queued. Returns (after the wait) whether this client should act.
    Platform::Routine WaitForLocalTurn(bool& shouldAct);
    // A human decision's wait: until `played` holds, or a later state is queued because
    // someone else decided for the seat (the master's bot stood in for a player who was away
    // and came back during the turn): the turn is over then.
    Platform::Routine WaitForHumanMove(std::function<bool()> played);

    // The room table's player on turn, or `detached` without an engine.
    static Core::Player*& TurnSlot(Core::Player*& detached);

    // Runs routines one after another on this controller, each to its end.
    Platform::Routine RunSequentially(std::vector<Platform::Routine> routines);
    // Longest a batch of card moves run by RunOverlapped takes, in seconds.
    static constexpr float OverlappedSeconds = 2.0f;
    // Starts the routines (card moves of the room's card time) in order on this controller,
    // each a little after the one before, so that the whole batch ends within about
    // OverlappedSeconds however many there are; ends when every one has ended.
    Platform::Routine RunOverlapped(std::vector<Platform::Routine> routines);
    // The cards' moves to `to`, in order, run by RunOverlapped (a recycled deck).
    Platform::Routine MoveOverlapped(std::span<Cards::Card* const> cards, Cards::CardStack& to);

    // End of a game. Gathers every hand, from `winner` round by RoomTable::Right, then the board in
    // reverse, into the deck: lists updated and recorded in props, one instant move per card
    // appended to moves (not started).
    void GatherCards(Core::Player& winner, Net::PropertySet& props,
                     std::vector<Platform::Routine>& moves);
    // Puts the seat's new score into props: the points in this client's copy of the room plus
    // `points`. Written with the guarded next "state", it counts once however many clients run
    // the end state, and every Player shows the room's value.
    static void AwardPoints(Net::PropertySet& props, const Core::Player& seat, int points);
    // Shows how the game ended, where there is a result panel.
    void ShowResult(const UI::GameResult& result);

    // The room's current properties (empty when not in a room).
    static const Net::PropertySet& RoomProperties();
    // A state's payload entry from a changed set; a missing entry or one of another kind is an
    // invalid_argument (the frame logs it and queues nothing).
    static const Net::Value& Payload(const Net::PropertySet& changed, const char* key,
                                     Net::ValueKind kind);
    // An int from a property set, or fallback when absent or of another kind.
    static int GetInt(const Net::PropertySet& props, const std::string& key, int fallback = 0);

    void OnPropertiesChanged(const Net::PropertySet& changed) override;
    void OnMasterSwitched(const Net::Member& newMaster) override;
    void OnMoveRefused(const Net::Messages::MoveRefusedMessage& refusal) override;

    // Whether the server runs the game of the room this client is in: the table then shows
    // what the server sends and this client writes none of the game's keys.
    static bool ServerRuns();
    // The table of a room the server runs, while this game plays one.
    ServedTable* Served() const { return _served.get(); }

    // The server-run room's hooks. The game's rules for the moves of its turns (none: the
    // game cannot be played in such a room).
    virtual std::unique_ptr<ServedRules> MakeServedRules() const { return nullptr; }
    // The piles the game shows besides the deck, the board and the hands (team piles, melds).
    virtual void BindServedPiles(ServedTable& /*table*/) {}
    // Shows the game's own marks of a view once its cards have moved (a named suit, ...).
    virtual void ShowServedView(const Net::PropertySet& /*view*/) {}
    // Shows how the game ended, at the first view of its end.
    virtual void ShowServedEnd(const Net::PropertySet& /*view*/) {}
    // Which of the moves that lay one card the player meant; null to ask the suit it names.
    virtual const Net::Messages::MoveMessage* ChooseServedMove(
        const std::vector<Net::Messages::MoveMessage>& moves);

    // Set on every room change this controller hears (a state queued, a seat's player changed,
    // a new master): the loop and the decision wait sleep on it instead of polling each frame.
    Platform::Signal RoomChanged;

  protected:
    // The state object for a "state" value with its payload from `changed`; null for a value
    // outside the game's enum (nothing is queued).
    virtual std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) = 0;
    // The name of a state value for the log line.
    virtual std::string StateName(int state) const = 0;
    // TurnTime for the room's pace (0 normal, 1 fast).
    virtual int TurnTimeFor(int speed) const { return speed == 1 ? 4 : 6; }
    // Reads the game's own fields from the room on activation ("step" and "current" are read).
    virtual void ReadFields(const Net::PropertySet& /*room*/) {}
    // Runs first on activation, before the hands are made (team piles).
    virtual void BeforeActivate() {}
    // Hides the game's own extras on deactivation (suit image, dialogs, team piles).
    virtual void OnHide() {}

    void OnActivate() override;
    void OnDeactivate() override;

    Platform::Routine Loop();

  private:
    void CreateHands();
    void DestroyHands();
    void StartServed();

    std::unique_ptr<StateImpl> _running;
    std::unique_ptr<ServedTable> _served;
    bool _guardOwnDecision = false;
};

}  // namespace Games
