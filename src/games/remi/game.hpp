#pragma once

#include <memory>
#include <string>

#include "games/game_base.hpp"

namespace Games::Remi {

// The Remi controller: the frame's replicated state machine with the deal and the take. After
// the deal every player in turn takes the deck's card or the board's top card; nothing else is
// played and no state ends a game.
class Game : public GameBase {
  public:
    // The card taken, written with Took.
    static constexpr const char* PropTookCard = "dropCard";

    // Cards dealt to every hand; the leader gets one more.
    static int CardsNeeded(int players) { return players == 2 ? 10 : 7; }

    // True while the take state waits for the player on turn (also on clients that do not act).
    bool InPlay = false;
    // Games this client has played to the end of their end state.
    int GamesEnded = 0;

    // The state object for a "state" value and its payload. The reserved Play and Played, a
    // value outside the enum, and a payload missing or of the wrong kind are errors (the
    // dispatch logs them, nothing is queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::Remi
