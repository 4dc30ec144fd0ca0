#pragma once

#include <string>

#include "engine/routine.hpp"

namespace Games {

// One announced state of a game, with its payload. Handle() plays it to its end on the game
// controller; the controller's loop then counts the step.
class StateImpl {
  public:
    virtual ~StateImpl() = default;
    virtual Platform::Routine Handle() = 0;
    // The unqualified class name, for the loop's log line.
    std::string TypeName() const;
};

// The base of a game's states, with the game's controller as Ctx:
//   namespace Games::CrazyEights::States { using StateImpl = Games::StateImplOf<Game>; }
template <class TGame>
class StateImplOf : public StateImpl {
  public:
    // Inside a state, "StateImpl" names this class (not the untyped base), so that
    // `using StateImpl::StateImpl;` and `: StateImpl(ctx)` work in the states.
    using StateImpl = StateImplOf;

    explicit StateImplOf(TGame& ctx) : Ctx(ctx) {}
    TGame& Ctx;
};

}  // namespace Games
