#pragma once

#include <memory>

#include "engine/routine.hpp"

namespace Platform {

// A wake-up call for routines that wait on something only their own code changes:
//
//   while (queue.empty())
//       co_await queueFilled.Wait();   // asleep until someone calls queueFilled.Set()
//
// Unlike Wait::Until, a routine waiting here is not looked at every frame, so the headless
// driver may jump the clock past it. Set() wakes every routine waiting at that moment; each
// resumes in the routine step of the next frame that is later than the one its wait began in
// (the current frame's step if it has not run yet). A Set() with nobody waiting is not kept:
// re-check the condition before waiting, as in the loop above.
class Signal {
  public:
    Signal() = default;
    // Each copy is a signal of its own; waiting routines keep what they need alive.
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }

    void Set() { ++_count->sets; }
    WaitAwaiter Wait() const { return {WaitKind::Signal, 0, {}, {}, _count}; }

  private:
    std::shared_ptr<SignalCount> _count = std::make_shared<SignalCount>();
};

}  // namespace Platform
