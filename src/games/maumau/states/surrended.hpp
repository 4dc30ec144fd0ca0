#pragma once

#include "games/maumau/states/state_impl.hpp"

namespace Games::Maumau::States {

// The player on turn takes two cards for every pending seven, from the back of the deck, and
// plays on under the ordinary rule.
class Surrended : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override;
};

}  // namespace Games::Maumau::States
