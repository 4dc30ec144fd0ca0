#pragma once

namespace Platform {

// One engine's time. Frame time moves once per frame; fixed ticks follow it in steps of
// kFixedDeltaTime. While a fixed tick runs, Time() and DeltaTime() report the tick's values.
class Clock {
  public:
    static constexpr double kFixedDeltaTime = 0.02;

    double Time() const { return _inFixedTick ? FixedTime() : _time; }
    float DeltaTime() const {
        return _inFixedTick ? static_cast<float>(kFixedDeltaTime) : _deltaTime;
    }
    double FrameTime() const { return _time; }
    double FixedTime() const { return static_cast<double>(_fixedTicks) * kFixedDeltaTime; }
    long long FrameCount() const { return _frameCount; }
    long long FixedTickCount() const { return _fixedTicks; }
    bool InFixedTick() const { return _inFixedTick; }

    // Starts a frame that ends at the given time (never earlier than the last one).
    void AdvanceTo(double time) {
        if (time < _time)
            time = _time;
        _deltaTime = static_cast<float>(time - _time);
        _time = time;
        ++_frameCount;
    }
    bool FixedTickDue() const {
        // A tiny tolerance keeps ticks that land exactly on a frame from slipping a frame.
        return static_cast<double>(_fixedTicks + 1) * kFixedDeltaTime <= _time + 1e-9;
    }
    void BeginFixedTick() {
        ++_fixedTicks;
        _inFixedTick = true;
    }
    void EndFixedTick() { _inFixedTick = false; }
    // Counts the due ticks as run, when nothing would run in them.
    void SkipDueFixedTicks() {
        while (FixedTickDue())
            ++_fixedTicks;
    }

  private:
    double _time = 0;
    float _deltaTime = 0;
    long long _frameCount = 0;
    long long _fixedTicks = 0;
    bool _inFixedTick = false;
};

}  // namespace Platform
