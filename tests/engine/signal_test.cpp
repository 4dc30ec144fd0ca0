/*
 * Checks when a routine waiting on a signal wakes up, relative to the frame in which the signal
 * was set. A set wakes those already waiting and is not remembered for later ones; the wake-up
 * comes in the routine step of a frame, never in the frame the wait began. The tests also cover
 * what a sleeping waiter means for a driver that jumps over idle time, and the lifetimes of host,
 * signal and copies.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/signal.hpp"
#include "engine/time.hpp"

using namespace Platform;
using Moments = std::vector<std::string>;

namespace {

struct Host : Component {};

class SignalTest : public ::testing::Test {
  protected:
    SignalTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void Frame() { engine.RunFrame(0.1f); }
    std::string Stamp(const std::string& what) {
        return what + "@" + std::to_string(Time::FrameCount());
    }

    Moments log;
    Engine engine;
    EngineScope scope;
    Host* host = nullptr;
};

TEST_F(SignalTest, WakesEveryWaiterOnTheNextRoutineStepAndForgetsEarlierSets) {
    Signal signal;
    // Frames 1 and 2 below would wake the waiters if this were kept.
    signal.Set();  // nobody waits yet: not kept
    auto waiter = [&](std::string name) -> Routine {
        co_await signal.Wait();
        log.push_back(Stamp(name));
    };
    host->StartRoutine(waiter("a"));
    host->StartRoutine(waiter("b"));
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());

    // Set between frames (a posted notification, say): resumed in the next frame's step.
    signal.Set();
    Frame();
    EXPECT_EQ(log, (Moments{"a@3", "b@3"}));

    // Set inside a frame before the routine step (a posted task): resumed in that frame.
    host->StartRoutine(waiter("c"));
    // Posted tasks run ahead of the routine step, so the waiter goes on in frame 4 itself.
    engine.Post([&] { signal.Set(); });
    Frame();
    EXPECT_EQ(log.back(), "c@4");
}

TEST_F(SignalTest, AWaitBegunInThisFrameResumesInALaterOne) {
    Signal signal;
    auto waiter = [&]() -> Routine {
        co_await signal.Wait();
        log.push_back(Stamp("woken"));
    };
    // The wait and the set both happen in frame 1, before its routine step. The waiter still
    // sleeps through that step and wakes in frame 2.
    engine.Post([&] {
        host->StartRoutine(waiter());
        signal.Set();
    });
    Frame();
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, (Moments{"woken@2"}));
}

TEST_F(SignalTest, AnAsleepWaiterLetsTheDriverJumpAndASetOneDoesNot) {
    Signal signal;
    auto asleep = [&]() -> Routine { co_await signal.Wait(); };
    auto timed = [&]() -> Routine { co_await Wait::Seconds(5); };
    host->StartRoutine(asleep());
    host->StartRoutine(timed());
    // Unlike a polled condition, a signal costs nothing per frame while it is unset.
    EXPECT_FALSE(engine.NeedsEveryFrame());

    HeadlessDriver driver(engine);
    driver.RunFrames(1);
    EXPECT_NEAR(Time::SinceStart(), 5.0, 1e-6) << "one frame to the deadline";

    signal.Set();
    // The wake-up is now pending and needs the next frame; once delivered, the engine is idle
    // again.
    EXPECT_TRUE(engine.NeedsEveryFrame());
    driver.RunFrames(1);
    EXPECT_FALSE(engine.NeedsEveryFrame());
    EXPECT_EQ(engine.GetClock().FrameCount(), 2);
}

TEST_F(SignalTest, WaitersStopWithTheirHostAndOutliveTheSignal) {
    // An optional, so that the signal can be destroyed while the waiter still sleeps.
    auto signal = std::make_optional<Signal>();
    bool ended = false;
    auto waiter = [&]() -> Routine {
        // The signal is only touched on the way into the wait, so the routine may stay suspended
        // after it is gone.
        co_await signal->Wait();
        ended = true;
    };
    RoutineHandle handle = host->StartRoutine(waiter());
    signal.reset();  // the waiter keeps sleeping, nothing dangles
    Frame();
    EXPECT_FALSE(handle.Done());
    EXPECT_FALSE(ended);

    // With the signal gone nothing can wake this routine, but stopping its host still ends it.
    host->Owner().SetActive(false);
    EXPECT_TRUE(handle.Done());

    // A copy is another signal: setting it wakes nobody waiting on the original.
    Signal original;
    Signal copy = original;
    host->Owner().SetActive(true);
    auto onOriginal = [&]() -> Routine {
        co_await original.Wait();
        log.push_back("original");
    };
    host->StartRoutine(onOriginal());
    copy.Set();
    Frame();
    EXPECT_TRUE(log.empty());
    original.Set();
    Frame();
    EXPECT_EQ(log, (Moments{"original"}));
}

}  // namespace
