#pragma once

namespace Platform {

// The current engine's clock, in seconds.
class Time {
  public:
    static float DeltaTime();       // length of this frame (of the tick, inside OnFixedTick)
    static double SinceStart();     // engine time of this frame (of the tick, inside OnFixedTick)
    static float FixedDeltaTime();  // 0.02
    static long long FrameCount();  // frames run so far, this one included
};

}  // namespace Platform
