/*
 * Forwards to the current engine's clock on each call, except for the fixed step, which is a
 * constant and needs no engine.
 */
#include "engine/time.hpp"

#include "engine/engine.hpp"

namespace Platform {

float Time::DeltaTime() {
    return Engine::Current().GetClock().DeltaTime();
}
double Time::SinceStart() {
    return Engine::Current().GetClock().Time();
}
float Time::FixedDeltaTime() {
    return static_cast<float>(Clock::kFixedDeltaTime);
}
long long Time::FrameCount() {
    return Engine::Current().GetClock().FrameCount();
}

}  // namespace Platform
