#pragma once

#include <map>

#include "core/team.hpp"
#include "games/sevens/rules/game_end_rules.hpp"
#include "games/sevens/states/state_impl.hpp"

namespace Cards {
class CardStack;
}

namespace Games::Sevens::States {

// The last trick is taken: the team with the valuables (on an even split, the team of the last
// trick's taker) gets a point per member, every card goes back to the stock and the next game
// starts at once, led by the winning team's lower seat.
class GameEnd : public StateImpl {
  public:
    explicit GameEnd(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;

    // The winning team and the kind of win, from the team piles in Team order; no team on an
    // even split of the valuables.
    static TeamWon GetTeamWonAndType(const std::map<Core::Team, Cards::CardStack*>& teamsPile);
};

}  // namespace Games::Sevens::States
