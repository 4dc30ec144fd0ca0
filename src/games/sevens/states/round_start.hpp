#pragma once

#include "games/sevens/states/state_impl.hpp"

namespace Games::Sevens::States {

// Deals, or refills after a trick: back to four cards each while the stock lasts, else an
// even share of what is left; the leader first, then round to the right.
class RoundStart : public StateImpl {
  public:
    explicit RoundStart(Game& ctx) : StateImplOf(ctx) {}
    Platform::Routine Handle() override;
};

}  // namespace Games::Sevens::States
