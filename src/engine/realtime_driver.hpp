#pragma once

#include <atomic>
#include <functional>

namespace Platform {

class Engine;

// Steps an engine on the real clock at a target rate, sleeping between frames. The window hooks
// in through the two callbacks: BeforeFrame (poll events; return false to stop) and AfterFrame
// (draw and present).
class RealtimeDriver {
  public:
    explicit RealtimeDriver(Engine& engine, double framesPerSecond = 60);

    void SetBeforeFrame(std::function<bool()> hook) { _beforeFrame = std::move(hook); }
    void SetAfterFrame(std::function<void()> hook) { _afterFrame = std::move(hook); }
    // A long stall (a debugger, a suspended laptop) counts as at most this much engine time.
    void SetMaxDeltaTime(float seconds) { _maxDeltaTime = seconds; }

    // Runs until Stop(), the BeforeFrame hook says so, or maxFrames frames ran (0: no limit).
    void Run(long long maxFrames = 0);
    // Thread-safe.
    void Stop() { _stop = true; }

  private:
    Engine& _engine;
    double _framePeriod;
    float _maxDeltaTime = 1.0f / 3.0f;
    std::function<bool()> _beforeFrame;
    std::function<void()> _afterFrame;
    std::atomic<bool> _stop{false};
};

}  // namespace Platform
