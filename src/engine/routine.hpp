#pragma once

// Routines: C++20 coroutines run by the engine on a component.
//
//   Platform::Routine Deal(Table& t) {
//       co_await Platform::Wait::Seconds(0.6f);        // engine time
//       co_await Platform::Wait::Until([&] { return t.Ready(); });  // checked once per frame
//       co_await Platform::Wait::NextFrame();
//       co_await Platform::Wait::EndOfFrame();         // after this frame's OnAfterFrame
//       co_await Platform::Wait::FixedTick();          // next 0.02 s tick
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
// The implementation (promise, awaitables, scheduler hooks) is completed in this header and
// routine.cpp; the names above are the public surface other code relies on.

#include <coroutine>
#include <functional>
#include <memory>

namespace Platform {

class Routine;
class RoutineHandle;

}  // namespace Platform
