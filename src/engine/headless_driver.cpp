/*
 * Advances the engine one frame at a time by choosing each frame's end time in Step, while the
 * public loops decide only when to stop and which limit a frame may not pass.
 */
#include "engine/headless_driver.hpp"

#include <algorithm>
#include <limits>

#include "engine/engine.hpp"

namespace Platform {

void HeadlessDriver::Step(float deltaTime, double limit) {
    // The negated test sends NaN to the default as well as zero and negative steps.
    if (!(deltaTime > 0))
        deltaTime = kDefaultDeltaTime;
    double now = _engine.GetClock().FrameTime();
    double target = now + static_cast<double>(deltaTime);
    if (_jumps && !_engine.NeedsEveryFrame()) {
        if (auto deadline = _engine.NextDeadline(); deadline && *deadline > target)
            target = *deadline;
    }
    // Clamped after the jump: from 2.0 with a deadline at 5.0 and a limit of 3.0, the frame ends
    // at 3.0.
    target = std::min(target, limit);
    _engine.RunFrameUntil(target);
    ++_framesRun;
}

void HeadlessDriver::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i)
        Step(deltaTime, std::numeric_limits<double>::infinity());
}

void HeadlessDriver::RunFor(double seconds, float deltaTime) {
    double end = _engine.GetClock().FrameTime() + seconds;
    while (_engine.GetClock().FrameTime() < end)
        Step(deltaTime, end);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& predicate, double maxSeconds,
                              float deltaTime) {
    auto holds = [&] {
        EngineScope scope(_engine);
        return predicate();
    };
    double end = _engine.GetClock().FrameTime() + maxSeconds;
    if (holds())
        return true;
    while (_engine.GetClock().FrameTime() < end) {
        Step(deltaTime, end);
        if (holds())
            return true;
    }
    return false;
}

}  // namespace Platform
