#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace UI {

// The countdown of a local human's decision: whole seconds left and a ring that empties. When
// the time is up it runs the default action once and hides.
class Timer : public Platform::Component {
  public:
    Platform::Image* TimerImage = nullptr;
    Platform::Text* TimerText = nullptr;

    // Shows the timer and starts counting turnTime seconds down on fixed ticks; while `hold`
    // answers true the count has not begun. `spent` seconds of the time are gone already (a
    // turn of several decisions goes on with what is left).
    void Set(int turnTime, std::function<void()> callback, std::function<bool()> hold = {},
             double spent = 0);
    // Seconds counted by the last countdown, its `spent` included; kept after it stops.
    double Elapsed() const { return _elapsed; }
    // Stops the countdown, hides the timer, clears the text and fills the ring.
    void Reset();
    bool Running() const;

  protected:
    void OnDeactivate() override;

  private:
    Platform::Routine Countdown(int turnTime, std::function<void()> callback,
                                std::function<bool()> hold, double spent);

    Platform::RoutineHandle _countdown;
    double _elapsed = 0;
};

}  // namespace UI
