/*
 * Drives coroutine routines one engine frame at a time and checks when each wait ends, in what
 * order, and what happens to coroutine frames that stop early. A fixture makes an engine current,
 * puts a component on an object and collects strings in a shared log; routines append to it,
 * stamped with the frame number, and the expected lists prove both order and timing. Nothing moves
 * unless a test runs a frame, so the results depend on the deltas passed in and not on real time.
 * The later tests build their own engines to check how a headless driver jumps over idle time and
 * how tasks posted from other threads reach the frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/log.hpp"
#include "engine/recorder.hpp"
#include "engine/routine_scheduler.hpp"
#include "engine/time.hpp"

using namespace Platform;
using EngineTest::Recorder;
using Moments = std::vector<std::string>;

namespace {

struct Host : Component {};

// Notes its own destruction, to see which coroutine frames were destroyed.
struct Sentinel {
    // A reference, because the destructor runs inside the dying coroutine frame and must write to
    // a log that outlives it.
    Moments& out;
    std::string name;
    ~Sentinel() { out.push_back("~" + name); }
};

class Routines : public ::testing::Test {
  protected:
    // The scope is set up before the body runs, so the object and component below are created with
    // this engine current. Log lines are captured for the tests to search and are not echoed.
    Routines() : scope(engine) {
        engine.LogSink().Capture(true);
        engine.LogSink().SetEcho(false);
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
    }
    void Frame(float dt = 0.1f) { engine.RunFrame(dt); }
    // The count is 0 until the first frame has run, so "@0" marks something that happened directly
    // inside StartRoutine.
    std::string Stamp(const std::string& what) {
        return what + "@" + std::to_string(Time::FrameCount());
    }

    // Declared before the engine, hence destroyed after it: a Sentinel in a coroutine frame that
    // lasts until the engine goes can still write here.
    Moments log;
    Engine engine;
    EngineScope scope;
    GameObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(Routines, SecondsCountEngineTime) {
    // The closure is a named local on purpose. A coroutine lambda reaches its captures through the
    // closure object, which therefore has to outlive each resumption.
    auto r = [&]() -> Routine {
        co_await Wait::Seconds(0.35);
        log.push_back(Stamp("a"));
        co_await Wait::Seconds(0);
        log.push_back(Stamp("b"));
    };
    host->StartRoutine(r());
    // After three frames the clock stands at 0.3, short of 0.35, so frame 4 is the first to resume
    // it. The zero wait begins in frame 4 and ends in frame 5.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(log, (Moments{"a@4", "b@5"})) << "0.4 >= 0.35; a zero wait still waits a frame";
}

TEST_F(Routines, UntilChecksOncePerFrameAndNotAtAllWhenAlreadyTrue) {
    int checks = 0;
    bool ready = false;
    auto r = [&]() -> Routine {
        // A condition that already holds does not suspend, so the routine runs straight on inside
        // StartRoutine and the stamp is frame 0.
        co_await Wait::Until([&] { return true; });
        log.push_back(Stamp("immediate"));
        co_await Wait::Until([&] {
            ++checks;
            return ready;
        });
        log.push_back(Stamp("ready"));
    };
    host->StartRoutine(r());
    EXPECT_EQ(log, (Moments{"immediate@0"}));
    Frame();
    Frame();
    // Set between frames 2 and 3, so the checks at the await and in frames 1 and 2 fail, and the
    // one in frame 3 succeeds.
    ready = true;
    Frame();
    EXPECT_EQ(log, (Moments{"immediate@0", "ready@3"}));
    EXPECT_EQ(checks, 1 + 3) << "once when awaited, then once per frame";
}

TEST_F(Routines, OneFrameInTheDocumentedOrder) {
    auto* rec = object->AddComponent<Recorder>(log);
    log.clear();
    engine.RunFrame(0.01f);  // first frame (no fixed tick yet) so OnFirstFrame is out of the way
    log.clear();
    // Subscribed before the task is posted, yet "posted" is expected first: the phase of the frame
    // decides the order, not the order of registration.
    engine.BeforeFrame().Subscribe([&] { log.push_back("BeforeFrame"); });
    engine.Post([&] { log.push_back("posted"); });
    // The wait and the name are taken by value, so they live in the coroutine frame and do not
    // depend on the caller's temporaries.
    auto routine = [&](WaitAwaiter wait, std::string name) -> Routine {
        co_await std::move(wait);
        log.push_back(name);
    };
    // The routines run on a second object, so destroying "host" during the frame has no bearing on
    // them.
    auto* runner = GameObject::Create("runner")->AddComponent<Host>();
    runner->StartRoutine(routine(Wait::NextFrame(), "NextFrame"));
    runner->StartRoutine(routine(Wait::EndOfFrame(), "EndOfFrame"));
    runner->StartRoutine(routine(Wait::FixedTick(), "FixedTick"));
    // Started at 0.01, it is due at 0.015, so the frame that reaches 0.02 resumes it.
    runner->StartRoutine(routine(Wait::Seconds(0.005), "Seconds"));
    // Destroy is called in OnAfterFrame, but the expected list has OnDeactivate and OnDestroyed
    // after "EndOfFrame": the object is only taken down once the end-of-frame waiters have run.
    rec->actions["OnAfterFrame"] = [&](Recorder& r) {
        if (r.Owner().Name() == "host")
            GameObject::Destroy(GameObject::Find("host"));
    };
    engine.RunFrame(0.01f);  // reaches the 0.02 tick
    EXPECT_EQ(log, (Moments{"posted", "BeforeFrame", "host.OnFixedTick", "FixedTick",
                            "host.OnFrame", "NextFrame", "Seconds", "host.OnAfterFrame",
                            "EndOfFrame", "host.OnDeactivate", "host.OnDestroyed"}));
}

TEST_F(Routines, FixedTicksEachResumeTheirWaiters) {
    std::vector<double> at;
    auto r = [&]() -> Routine {
        for (int i = 0; i < 4; ++i) {
            co_await Wait::FixedTick();
            // Inside a fixed tick the clock shows the time of the tick, 0.02 and then 0.04, and
            // not the 0.05 the frame ends at.
            at.push_back(Time::SinceStart());
        }
    };
    host->StartRoutine(r());
    // One frame runs two ticks here, and a routine that waits again during the first must be
    // resumed by the second.
    Frame(0.05f);  // ticks at 0.02 and 0.04
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.02, 1e-9);
    EXPECT_NEAR(at[1], 0.04, 1e-9);
    // Three more ticks fall due, but the loop has only two waits left, so the list stops at four
    // entries.
    Frame(0.05f);  // 0.06, 0.08, 0.10
    ASSERT_EQ(at.size(), 4u);
}

TEST_F(Routines, NestedRoutinesAndHandles) {
    auto child = [&](std::string name, double seconds) -> Routine {
        Sentinel s{log, name};
        co_await Wait::Seconds(seconds);
        log.push_back(Stamp(name + " done"));
    };
    RoutineHandle other = host->StartRoutine(child("other", 0.25));
    auto parent = [&]() -> Routine {
        // The parent sleeps until the child has ended and its frame is destroyed, then goes on in
        // the same frame: "nested done@1", "~nested", "after nested@1".
        co_await child("nested", 0.1);
        log.push_back(Stamp("after nested"));
        // "other" was started first and has been running all along. Its 0.25 s are over in frame
        // 3, at 0.3, and the parent goes on in that frame too.
        co_await other;
        log.push_back(Stamp("after other"));
        co_await other;  // already done: no wait
        log.push_back(Stamp("again"));
    };
    RoutineHandle p = host->StartRoutine(parent());
    EXPECT_FALSE(p.Done());
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(log, (Moments{"nested done@1", "~nested", "after nested@1", "other done@3", "~other",
                            "after other@3", "again@3"}));
    EXPECT_TRUE(p.Done());
    EXPECT_TRUE(other.Done());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Routines, DeactivationStopsRoutinesWithTheirNestedFrames) {
    auto inner = [&]() -> Routine {
        Sentinel s{log, "inner"};
        co_await Wait::Seconds(10);
        log.push_back("inner resumed");
    };
    auto outer = [&]() -> Routine {
        Sentinel s{log, "outer"};
        co_await inner();
        log.push_back("outer resumed");
    };
    RoutineHandle h = host->StartRoutine(outer());
    bool waiterWentOn = false;
    // On an object of its own, since deactivating "host" would stop a watcher that lived there.
    auto* watcher = GameObject::Create("watcher")->AddComponent<Host>();
    // This closure is a temporary that is gone after the statement, so the handle and the flag
    // come in as parameters, which are kept in the coroutine frame, and nothing is captured.
    watcher->StartRoutine([](RoutineHandle h, bool& flag) -> Routine {
        co_await h;
        flag = true;
    }(h, waiterWentOn));
    Frame();
    // The frames are destroyed within this call, the nested one before the one awaiting it, so the
    // log is checked before another frame runs.
    object->SetActive(false);
    EXPECT_EQ(log, (Moments{"~inner", "~outer"}));
    EXPECT_TRUE(h.Done());
    Frame();
    EXPECT_TRUE(waiterWentOn) << "awaiting a stopped routine goes on as if it had ended";
    object->SetActive(true);
    // Twenty seconds is well past the inner 10 s wait, so a deadline left behind would show up as
    // a resumption.
    engine.RunFrame(20);
    EXPECT_EQ(log, (Moments{"~inner", "~outer"})) << "a stopped routine never resumes";
    // Starting an empty Routine gives a handle that is already done.
    EXPECT_FALSE(host->StartRoutine(Routine()).Done() == false);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    auto r = [&]() -> Routine {
        Sentinel s{log, "frame"};
        co_await Wait::NextFrame();
        // A coroutine that is running cannot have its frame destroyed under it, so the stop takes
        // effect when it next suspends. "still running" is logged, then the following wait ends
        // it.
        object->SetActive(false);
        log.push_back("still running");
        co_await Wait::NextFrame();
        log.push_back("never");
    };
    host->StartRoutine(r());
    Frame();
    Frame();
    EXPECT_EQ(log, (Moments{"still running", "~frame"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveComponentIsRefused) {
    object->SetActive(false);
    bool ran = false;
    // Calling the lambda only creates the coroutine. Its body has not begun when StartRoutine
    // refuses it, so the flag stays false.
    RoutineHandle h = host->StartRoutine([](bool& ran) -> Routine {
        ran = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(h.Done());
    EXPECT_TRUE(engine.LogSink().Contains("not active", LogLevel::Warning));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    auto thrower = [&]() -> Routine {
        Sentinel s{log, "thrower"};
        co_await Wait::NextFrame();
        throw std::runtime_error("bad card");
    };
    auto parent = [&]() -> Routine {
        // The child's exception is not passed on to the parent, which continues as if the child
        // had ended normally.
        co_await thrower();
        log.push_back("parent goes on");
    };
    auto bystander = [&]() -> Routine {
        for (int i = 0; i < 2; ++i)
            co_await Wait::NextFrame();
        log.push_back("bystander done");
    };
    host->StartRoutine(parent());
    RoutineHandle top = host->StartRoutine(thrower());
    host->StartRoutine(bystander());
    Frame();
    Frame();
    // Frame 1 ends the nested thrower, lets its parent go on and ends the top-level thrower. The
    // bystander needs two frames and finishes in the second, untouched by either exception.
    EXPECT_EQ(log, (Moments{"~thrower", "parent goes on", "~thrower", "bystander done"}));
    EXPECT_TRUE(top.Done());
    // The message names the component type with its namespace, so moving or renaming Host changes
    // the expected text.
    EXPECT_TRUE(engine.LogSink().Contains(
        "routine of (anonymous namespace)::Host on \"host\": bad card", LogLevel::Error));
}

TEST_F(Routines, AThrowingConditionEndsItsRoutine) {
    auto r = [&]() -> Routine {
        Sentinel s{log, "r"};
        // The first check, made at the await, returns false. The second, in the first frame,
        // throws while the routine is suspended, so the exception comes from the condition and not
        // from the routine's own body.
        co_await Wait::Until([n = 0]() mutable -> bool {
            if (++n > 1)
                throw std::runtime_error("broken condition");
            return false;
        });
    };
    host->StartRoutine(r());
    Frame();
    EXPECT_EQ(log, (Moments{"~r"}));
    EXPECT_TRUE(engine.LogSink().Contains("broken condition", LogLevel::Error));
}

TEST_F(Routines, StopRoutineByHandle) {
    auto r = [&]() -> Routine {
        Sentinel s{log, "r"};
        co_await Wait::Seconds(1);
    };
    RoutineHandle h = host->StartRoutine(r());
    // Stopping destroys the frame at once; no engine frame is needed for "~r" to appear.
    host->StopRoutine(h);
    EXPECT_TRUE(h.Done());
    EXPECT_EQ(log, (Moments{"~r"}));
    host->StopRoutine(h);  // twice is harmless
}

TEST(HeadlessDriverTest, JumpsToTheNextDeadlineWithAConsistentClock) {
    struct Ticker : Component, FixedTickHandler, FrameHandler {
        int ticks = 0;
        double frameTime = 0;
        void OnFixedTick() override { ++ticks; }
        void OnFrame() override { frameTime += Time::DeltaTime(); }
    };
    Engine engine;
    EngineScope scope(engine);
    auto* ticker = GameObject::Create("t")->AddComponent<Ticker>();
    std::vector<double> at;
    auto r = [&]() -> Routine {
        // The waits follow one another, so the deadlines are 10, 12.5 and 12.8 seconds.
        for (double wait : {10.0, 2.5, 0.3}) {
            co_await Wait::Seconds(wait);
            at.push_back(Time::SinceStart());
        }
    };
    ticker->StartRoutine(r());
    HeadlessDriver driver(engine);
    EXPECT_TRUE(driver.RunUntil([&] { return at.size() == 3; }, 60));
    // Stepping through 12.8 s at 60 frames a second would take 768 frames; jumping needs about one
    // for each deadline.
    EXPECT_LE(driver.FramesRun(), 4);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_DOUBLE_EQ(at[0], 10.0);
    EXPECT_DOUBLE_EQ(at[1], 12.5);
    EXPECT_DOUBLE_EQ(at[2], 12.8);
    // 12.8 / 0.02 = 640, so a jump must not skip or merge fixed ticks.
    EXPECT_EQ(ticker->ticks, 640) << "every 0.02 s tick of the jumped time ran";
    EXPECT_NEAR(ticker->frameTime, 12.8, 1e-4) << "the deltas add up to the clock";
}

TEST(HeadlessDriverTest, PerFrameWaitersPreventTheJump) {
    Engine engine;
    EngineScope scope(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    // A condition can turn true in any frame, so this waiter has to be polled and holds the driver
    // to its normal step. One second then takes 60 frames, although the other routine has nothing
    // due before 5 s.
    host->StartRoutine([](bool& f) -> Routine { co_await Wait::Until([&] { return f; }); }(flag));
    host->StartRoutine([]() -> Routine { co_await Wait::Seconds(5); }());
    HeadlessDriver driver(engine);
    driver.RunFor(1.0);
    EXPECT_EQ(driver.FramesRun(), 60);
    EXPECT_NEAR(engine.GetClock().FrameTime(), 1.0, 1e-9);
    // The flag is never set, so the run gives up at its time limit and returns false.
    EXPECT_FALSE(driver.RunUntil([&] { return flag; }, 0.5));
}

TEST(EnginePost, TaskFromAnotherThreadRunsOnTheNextFrame) {
    Engine engine;
    Engine* ranOn = nullptr;
    int runs = 0;
    std::thread other([&] {
        engine.Post([&] {
            // There is no EngineScope in this test, so a match with the engine shows that RunFrame
            // itself makes it current while posted tasks run.
            ranOn = Engine::CurrentOrNull();
            ++runs;
        });
    });
    other.join();
    EXPECT_EQ(runs, 0);
    // A waiting task counts as work for the very next frame, which keeps a driver from jumping
    // past it.
    EXPECT_TRUE(engine.NeedsEveryFrame());
    engine.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, &engine);
    engine.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
}

TEST(EnginePost, ManyThreadsPostingLoseNothing) {
    Engine engine;
    // A plain int is enough: the other threads only post, and the increments run inside RunFrame
    // on the test's thread.
    int runs = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                engine.Post([&] { ++runs; });
        });
    // These frames run while the threads are still posting, so taking tasks out and putting them
    // in overlap.
    for (int i = 0; i < 20; ++i)
        engine.RunFrame(0.001f);
    for (auto& t : threads)
        t.join();
    // Picks up what was posted after the last frame of the loop. Only after the joins is the total
    // of 4 * 500 final.
    engine.RunFrame(0.001f);
    EXPECT_EQ(runs, 2000);
}

}  // namespace
