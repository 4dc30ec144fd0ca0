#pragma once

// Routines: C++20 coroutines run by the engine on a component.
//
//   Platform::Routine Deal(Table& t) {
//       co_await Platform::Wait::Seconds(0.6f);        // engine time
//       co_await Platform::Wait::Until([&] { return t.Ready(); });  // checked once per frame
//       co_await Platform::Wait::NextFrame();
//       co_await Platform::Wait::EndOfFrame();         // after this frame's OnAfterFrame
//       co_await Platform::Wait::FixedTick();          // next 0.02 s tick
//       co_await signal.Wait();                        // until signal.Set() (engine/signal.hpp)
//       co_await MoveCard(t);                          // a nested routine, runs to its end
//       co_await someHandle;                           // a routine started elsewhere
//   }
//   Platform::RoutineHandle h = component.StartRoutine(Deal(table));
//
// A Routine does nothing until started or awaited. Stopping a routine (StopRoutine, or the
// component deactivated or destroyed) destroys its coroutine frame and the frames of the nested
// routines it awaits. An exception escaping a routine is logged and ends that routine only; a
// routine awaiting it continues as if it had ended.
//
// Timing: StartRoutine runs the routine at once up to its first wait. Seconds, Until, NextFrame
// and a signal's Wait resume in the routine step of a later frame (never the frame the wait
// began in; a signal's Wait once the signal has been set since the wait began);
// Until whose condition already holds does not wait at all. EndOfFrame resumes at the end of the
// current frame, FixedTick at the next fixed tick. Awaiting a handle resumes in the routine step
// of the frame the awaited routine ended in (the next one if it ended after that step).
// A routine stopped while it runs (it deactivates its own component, say) goes on to its next
// wait and is destroyed there.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class Component;
class RoutineScheduler;
class RoutineHandle;
struct RoutineTask;

class Routine {
  public:
    struct promise_type;
    // The coroutine a routine owns; a RoutineHandle is what names a started routine.
    using Coroutine = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Coroutine h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    // Awaiting a routine runs it as part of the awaiting one, to its end.
    struct NestedAwaiter {
        Coroutine child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Coroutine parent) noexcept;
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    NestedAwaiter operator co_await() && noexcept { return {Release()}; }
    NestedAwaiter operator co_await() & noexcept { return {Release()}; }

  private:
    friend class RoutineScheduler;
    explicit Routine(Coroutine h) : _handle(h) {}
    Coroutine Release() { return std::exchange(_handle, nullptr); }

    Coroutine _handle;
};

enum class WaitKind { None, Seconds, Until, NextFrame, EndOfFrame, FixedTick, Routine, Signal };

// How often a Signal has been set; shared by the signal and the routines waiting on it.
struct SignalCount {
    unsigned long long sets = 0;
};

// What a suspended routine waits for; made by the Wait functions below.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineTask> awaited;
    std::shared_ptr<const SignalCount> signal;

    bool await_ready();
    void await_suspend(Routine::Coroutine h);
    void await_resume() noexcept {}
};

namespace Wait {
WaitAwaiter Seconds(double seconds);
WaitAwaiter Until(std::function<bool()> condition);
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter FixedTick();
}  // namespace Wait

// A weak reference to a started routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : _task(std::move(task)) {}

    // True once the routine ended, was stopped, or never started.
    bool Done() const;
    WaitAwaiter operator co_await() const;

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a._task.owner_before(b._task) && !b._task.owner_before(a._task);
    }

  private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineTask> _task;
};

// One started routine: its stack of coroutine frames (outermost first) and its current wait.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;  // null for routines started on the engine itself
    std::vector<Routine::Coroutine> frames;
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    long long waitFrame = 0;
    long long waitTick = 0;
    long long waitEpoch = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineTask> awaited;
    std::shared_ptr<const SignalCount> signal;
    unsigned long long signalSets = 0;  // the signal's count when the wait began
    bool finished = false;
    bool running = false;
    bool stopRequested = false;

    std::string Describe() const;
};

}  // namespace Platform
