/*
 * Connects C++20 coroutines to a RoutineTask, whose frames vector stacks the coroutine frames from
 * outermost to innermost. Awaiting a nested routine pushes its frame and jumps into it; reaching
 * its end pops and destroys that frame and jumps back to the awaiting one. A wait copies its terms
 * into the task, where RoutineScheduler later reads them to decide when to resume the innermost
 * frame.
 */
#include "engine/routine.hpp"

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/guard.hpp"
#include "engine/routine_scheduler.hpp"

namespace Platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Coroutine h) noexcept {
    // Both values are copied out first, because h.destroy() frees the promise that holds them.
    RoutineTask* task = h.promise().task;
    std::coroutine_handle<> continuation = h.promise().continuation;
    if (task && !task->frames.empty() && task->frames.back() == h)
        task->frames.pop_back();
    h.destroy();
    if (continuation)
        return continuation;
    // Without a continuation this was the outermost frame, so the task is over; the no-op
    // coroutine hands control back to whoever called resume().
    if (task)
        task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    LogException(task ? task->Describe() : std::string("routine"), std::current_exception());
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Coroutine parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    child.promise().continuation = parent;
    // From here the task holds the child's frame, so stopping the task destroys it too.
    task->frames.push_back(child);
    return child;
}

std::string RoutineTask::Describe() const {
    if (!owner)
        return "routine";
    return "routine of " + TypeName(typeid(*owner)) + " on \"" + owner->Owner().Name() + "\"";
}

bool WaitAwaiter::await_ready() {
    switch (kind) {
        case WaitKind::Until:
            return condition && condition();
        case WaitKind::Routine:
            return !awaited || awaited->finished;
        default:
            return false;
    }
}

void WaitAwaiter::await_suspend(Routine::Coroutine h) {
    RoutineTask* task = h.promise().task;
    const Clock& clock = task->scheduler->GetClock();
    task->wait = kind;
    task->deadline = clock.Time() + seconds;
    task->waitFrame = clock.FrameCount();
    task->waitTick = clock.FixedTickCount();
    task->waitEpoch = task->scheduler->Epoch();
    task->condition = std::move(condition);
    task->awaited = std::move(awaited);
    // The count must be read before the next line moves signal away.
    task->signalSets = signal ? signal->sets : 0;
    task->signal = std::move(signal);
}

namespace Wait {
WaitAwaiter Seconds(double seconds) {
    return {WaitKind::Seconds, seconds, {}, {}, {}};
}
WaitAwaiter Until(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition), {}, {}};
}
WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}, {}, {}};
}
WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}, {}, {}};
}
WaitAwaiter FixedTick() {
    return {WaitKind::FixedTick, 0, {}, {}, {}};
}
}  // namespace Wait

bool RoutineHandle::Done() const {
    auto task = _task.lock();
    return !task || task->finished;
}

WaitAwaiter RoutineHandle::operator co_await() const {
    // An expired task locks to null, which await_ready takes as ended, so the co_await goes
    // straight on.
    return {WaitKind::Routine, 0, {}, _task.lock(), {}};
}

}  // namespace Platform
