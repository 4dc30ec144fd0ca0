/*
 * Keeps started routines in _tasks and resumes them when the step that serves their kind of wait
 * finds them due. The steps walk a copy of _tasks, since a resumed routine may start or stop
 * others, and then drop the finished tasks. Resume runs the innermost frame until the next wait or
 * the end, and the wait recorded on the way decides which step picks the task up again. _epoch
 * rises with every step call, so that an end-of-frame wait can tell an earlier step from the
 * current one.
 */
#include "engine/routine_scheduler.hpp"

#include <algorithm>

#include "engine/guard.hpp"

namespace Platform {

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid())
        return {};
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    Routine::Coroutine h = routine.Release();
    h.promise().task = task.get();
    task->frames.push_back(h);
    // Listed before the first run, so a StopOwnedBy or StopAll called by the routine itself finds
    // it.
    _tasks.push_back(task);
    Resume(task);
    return RoutineHandle(task);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto task = handle._task.lock())
        Stop(*task);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    auto snapshot = _tasks;
    for (auto& t : snapshot) {
        if (t->owner == owner && !t->finished)
            Stop(*t);
    }
}

void RoutineScheduler::StopAll() {
    auto snapshot = _tasks;
    for (auto& t : snapshot)
        Stop(*t);
    Compact();
}

void RoutineScheduler::Stop(RoutineTask& task) {
    if (task.finished)
        return;
    if (task.running) {
        task.stopRequested = true;  // destroyed when it next suspends
        return;
    }
    DestroyFrames(task);
}

void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    // Innermost first: each frame's awaiter no longer owns the frame below it.
    while (!task.frames.empty()) {
        Routine::Coroutine h = task.frames.back();
        // Popped before destroy(), so a destructor in the frame that stops this task again cannot
        // destroy the same frame twice.
        task.frames.pop_back();
        h.destroy();
    }
    task.finished = true;
    task.condition = nullptr;
    task.awaited.reset();
    task.signal.reset();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    if (task->finished || task->running || task->frames.empty())
        return;
    // The old wait is cleared before resuming, because the routine writes its next wait into the
    // same fields while it runs.
    task->wait = WaitKind::None;
    task->condition = nullptr;
    task->awaited.reset();
    task->signal.reset();
    task->running = true;
    task->frames.back().resume();
    task->running = false;
    if (!task->finished && task->stopRequested)
        DestroyFrames(*task);
}

void RoutineScheduler::Compact() {
    std::erase_if(_tasks, [](const auto& t) { return t->finished; });
}

bool RoutineScheduler::HasFixedTickWaiters() const {
    return std::any_of(_tasks.begin(), _tasks.end(),
                       [](auto& t) { return !t->finished && t->wait == WaitKind::FixedTick; });
}

void RoutineScheduler::RunFixedTick() {
    ++_epoch;
    if (!HasFixedTickWaiters())
        return;
    auto snapshot = _tasks;
    for (auto& t : snapshot) {
        // A wait begun at tick count 7 is due once the count reaches 8.
        if (!t->finished && t->wait == WaitKind::FixedTick && t->waitTick < _clock.FixedTickCount())
            Resume(t);
    }
    Compact();
}

void RoutineScheduler::RunFrame() {
    ++_epoch;
    const long long frame = _clock.FrameCount();
    auto due = [&](RoutineTask& t) {
        switch (t.wait) {
            case WaitKind::Seconds:
                // The 1e-9 absorbs floating-point rounding: a deadline of 2.6 is met by a frame
                // time of 2.5999999999.
                return t.waitFrame < frame && _clock.FrameTime() >= t.deadline - 1e-9;
            case WaitKind::NextFrame:
                return t.waitFrame < frame;
            case WaitKind::Until: {
                if (t.waitFrame >= frame)
                    return false;
                bool holds = false;
                if (!Guarded([&] { return t.Describe() + " condition"; },
                             [&] { holds = t.condition(); })) {
                    // A condition that fails under Guarded ends its routine, so it is not tried
                    // again every frame.
                    Stop(t);
                    return false;
                }
                return holds;
            }
            case WaitKind::Routine:
                return !t.awaited || t.awaited->finished;
            case WaitKind::Signal:
                // If the count was 3 when the wait began, 4 and 6 are alike: the routine resumes
                // once, however often the signal was set.
                return t.waitFrame < frame && t.signal->sets != t.signalSets;
            default:
                return false;
        }
    };
    auto snapshot = _tasks;
    for (auto& t : snapshot) {
        if (!t->finished && due(*t))
            Resume(t);
    }
    // Routines that awaited one which ended during this step go on in this frame.
    for (bool resumed = true; resumed;) {
        resumed = false;
        // Copied anew on each pass, so that when A awaits B and B awaits C, the end of C can carry
        // on through B to A, and routines started meanwhile are seen.
        snapshot = _tasks;
        for (auto& t : snapshot) {
            if (!t->finished && !t->running && t->wait == WaitKind::Routine &&
                (!t->awaited || t->awaited->finished)) {
                Resume(t);
                resumed = true;
            }
        }
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const long long epoch = ++_epoch;
    auto snapshot = _tasks;
    for (auto& t : snapshot) {
        // A wait begun in the frame step at epoch 11 is due here at 12; one begun during this step
        // records 12 and stays for the next end of frame.
        if (!t->finished && t->wait == WaitKind::EndOfFrame && t->waitEpoch < epoch)
            Resume(t);
    }
    Compact();
}

bool RoutineScheduler::HasPerFrameWaiters() const {
    for (auto& t : _tasks) {
        if (t->finished)
            continue;
        switch (t->wait) {
            case WaitKind::Seconds:
                break;
            case WaitKind::Routine:
                if (!t->awaited || t->awaited->finished)
                    return true;
                break;
            case WaitKind::Signal:
                // Asleep until set: only a set signal makes a frame necessary.
                if (t->signal->sets != t->signalSets)
                    return true;
                break;
            default:
                return true;
        }
    }
    return false;
}

std::optional<double> RoutineScheduler::NextDeadline() const {
    std::optional<double> next;
    for (auto& t : _tasks) {
        if (t->finished || t->wait != WaitKind::Seconds)
            continue;
        if (!next || t->deadline < *next)
            next = t->deadline;
    }
    return next;
}

// Counts unfinished tasks, suspended ones included; finished ones can stay in _tasks until
// Compact.
std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return !t->finished; }));
}

}  // namespace Platform
