/*
 * Counts a decision's time down in a coroutine that redraws the text and the ring on each fixed
 * tick. Set replaces a running countdown, and both expiry and deactivation end in Reset, which
 * restores the display and hides the owner. The routine handle tells whether a count is running,
 * while _elapsed outlives it for later reading.
 */
#include "ui/timer.hpp"

#include <string>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace UI {

bool Timer::Running() const {
    return !_countdown.Done();
}

void Timer::Set(int turnTime, std::function<void()> callback, std::function<bool()> hold,
                double spent) {
    if (Running())
        StopRoutine(_countdown);
    Owner().SetActive(true);
    _elapsed = spent;
    _countdown = StartRoutine(Countdown(turnTime, std::move(callback), std::move(hold), spent));
}

void Timer::Reset() {
    if (Running())
        StopRoutine(_countdown);
    // The handle is emptied before the owner is deactivated below, because that reaches Reset a
    // second time through OnDeactivate.
    _countdown = {};
    if (TimerText != nullptr)
        TimerText->SetText("");
    if (TimerImage != nullptr)
        TimerImage->SetFillAmount(1);
    if (Owner().ActiveSelf())
        Owner().SetActive(false);
}

void Timer::OnDeactivate() {
    Reset();
}

Platform::Routine Timer::Countdown(int turnTime, std::function<void()> callback,
                                   std::function<bool()> hold, double spent) {
    if (hold && hold()) {
        if (TimerText != nullptr)
            TimerText->SetText(std::to_string(turnTime));
        if (TimerImage != nullptr)
            TimerImage->SetFillAmount(1);
        // The predicate may refer to hold across the suspension because the parameter lives in the
        // coroutine frame.
        co_await Platform::Wait::Until([&hold] { return !hold(); });
    }
    // Counted in whole ticks so that the sum does not drift.
    long long ticks = 0;
    while (true) {
        if (_elapsed > turnTime) {
            // The callback may destroy this timer, so the reference is tested before Reset touches
            // it.
            Platform::Ref<Timer> self(this);
            if (callback)
                callback();
            if (self)
                Reset();
            co_return;
        }
        ++ticks;
        _elapsed = spent + static_cast<double>(ticks) * Platform::Clock::kFixedDeltaTime;
        const double left = turnTime - _elapsed;
        // The cast drops the fraction: 9.98 seconds left show as 9.
        if (TimerText != nullptr)
            TimerText->SetText(std::to_string(static_cast<int>(left)));
        if (TimerImage != nullptr && turnTime > 0)
            TimerImage->SetFillAmount(static_cast<float>(left / turnTime));
        co_await Platform::Wait::FixedTick();
    }
}

}  // namespace UI
