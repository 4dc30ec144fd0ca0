#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/clock.hpp"
#include "engine/routine.hpp"

namespace Platform {

// Runs the routines of one engine; the engine calls its steps at fixed points of the frame.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { StopAll(); }

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();

    void RunFixedTick();   // FixedTick waits
    void RunFrame();       // Seconds, Until, NextFrame and handle waits
    void RunEndOfFrame();  // EndOfFrame waits

    // Whether some routine waits for a fixed tick.
    bool HasFixedTickWaiters() const;
    // Whether some routine needs every frame (anything but a plain Seconds wait).
    bool HasPerFrameWaiters() const;
    // The earliest Seconds deadline, if any.
    std::optional<double> NextDeadline() const;
    std::size_t RunningCount() const;

    const Clock& GetClock() const { return _clock; }
    long long Epoch() const { return _epoch; }

  private:
    void Resume(const std::shared_ptr<RoutineTask>& task);
    void Stop(RoutineTask& task);
    static void DestroyFrames(RoutineTask& task);
    void Compact();

    const Clock& _clock;
    std::vector<std::shared_ptr<RoutineTask>> _tasks;
    long long _epoch = 0;
};

}  // namespace Platform
