#pragma once

#include <array>
#include <map>

#include "core/team.hpp"
#include "games/tablanet/states/state_impl.hpp"

namespace Cards {
class CardStack;
}

namespace Games::Tablanet::States {

// The deck and the hands are played out: the board goes to the side that captured last, both
// sides are scored, every player gets the side's score, all cards go back to the deck and the
// next game starts, led by the player to the right of this game's leader.
class End : public StateImpl {
  public:
    explicit End(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;

    // Per team: the card points of its pile, 3 more for strictly more cards, 1 per tabla
    // (tablas by Team value).
    static std::map<Core::Team, int> GetTeamsScore(
        const std::map<Core::Team, Cards::CardStack*>& teamsPile, const std::array<int, 2>& tablas);
};

}  // namespace Games::Tablanet::States
