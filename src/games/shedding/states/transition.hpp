#pragma once

#include <cstdint>
#include <string>

#include "cards/card_suit.hpp"
#include "games/state_impl.hpp"

namespace Games::Shedding {
class Game;
}

namespace Games::Shedding::States {

// Every state of the shedding games but the turn: the start, the deal, a card laid, a pass, a
// draw, the penalty and the end. Every client runs it alike: the rules give the next position,
// its write (compare-and-set on "step") and the card moves, which are played after the write.
class Transition : public StateImplOf<Game> {
  public:
    struct Payload {
        std::int32_t seed = 0;
        std::string card;
        Cards::CardSuit suit = Cards::CardSuit::Club;
    };

    Transition(Game& ctx, int state, Payload payload)
        : StateImpl(ctx), _state(state), _payload(std::move(payload)) {}
    Platform::Routine Handle() override;

  private:
    int _state;
    Payload _payload;
};

}  // namespace Games::Shedding::States
