/*
 * Runs engine frames in a loop: the before hook, the engine step, the after hook, then a sleep
 * until the next deadline. Engine time comes from the measured gap between frames, while pacing
 * uses a separate deadline.
 */
#include "engine/realtime_driver.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/engine.hpp"
#include "engine/guard.hpp"

namespace Platform {

// A rate of zero or less gives a period of 0, so the loop runs without sleeping.
RealtimeDriver::RealtimeDriver(Engine& engine, double framesPerSecond)
    : _engine(engine), _framePeriod(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0) {}

void RealtimeDriver::Run(long long maxFrames) {
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_framePeriod));
    _stop = false;
    auto last = Clock::now();
    auto next = last;
    for (long long frame = 0; !_stop && (maxFrames == 0 || frame < maxFrames); ++frame) {
        if (_beforeFrame) {
            // Starts true so that the loop goes on if the guarded call ends without assigning an
            // answer.
            bool keepGoing = true;
            Guarded("window events", [&] { keepGoing = _beforeFrame(); });
            if (!keepGoing)
                break;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        _engine.RunFrame(std::min(dt, _maxDeltaTime));
        if (_afterFrame) {
            // Makes this engine the current one while the drawing hook runs.
            EngineScope scope(_engine);
            Guarded("drawing", _afterFrame);
        }
        // Advancing the deadline by a fixed period, not from the time of waking, keeps small
        // oversleeps from adding up.
        next += period;
        now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;  // late: do not try to catch up with a burst of frames
        }
    }
}

}  // namespace Platform
