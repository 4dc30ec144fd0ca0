#pragma once

#include <functional>

namespace Platform {

class Engine;

// Runs an engine on virtual time, with no window. When no routine needs every frame (only
// Seconds waits are pending, nothing is posted) a frame may end right at the next routine
// deadline instead of after dt, so long waits cost one frame. The jump is exact: the frame's
// delta time is the jump, and every fixed tick inside it still runs.
class HeadlessDriver {
  public:
    static constexpr float kDefaultDeltaTime = 1.0f / 60.0f;

    explicit HeadlessDriver(Engine& engine) : _engine(engine) {}

    void SetClockJumps(bool enabled) { _jumps = enabled; }

    void RunFrames(int count, float deltaTime = kDefaultDeltaTime);
    // Runs frames until the engine clock has moved on by this many seconds.
    void RunFor(double seconds, float deltaTime = kDefaultDeltaTime);
    // Runs frames until the predicate holds (checked before the first frame and after each)
    // or maxSeconds of engine time passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds,
                  float deltaTime = kDefaultDeltaTime);

    long long FramesRun() const { return _framesRun; }

  private:
    // One frame ending no later than limit.
    void Step(float deltaTime, double limit);

    Engine& _engine;
    bool _jumps = true;
    long long _framesRun = 0;
};

}  // namespace Platform
