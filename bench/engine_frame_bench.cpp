// Cost of the engine's frame loop: component dispatch, routine resumes, and a long virtual-time
// run through the headless driver's clock jumps.
#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"

using namespace Platform;

namespace {

// Does next to nothing per frame, so the time measured is that of the dispatch. The routine
// benchmarks use it merely as a component that can host routines.
struct Counter : Component, FrameHandler {
    long frames = 0;
    void OnFrame() override { ++frames; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    Engine engine;
    {
        // GameObject::Create is not told which engine to use; the scope makes this one current
        // while the objects are built and ends before the frames run.
        EngineScope scope(engine);
        GameObject* root = GameObject::Create("root");
        // Each component sits on its own card inside its own slot, so an argument of 100 makes 201
        // objects with 100 frame handlers.
        for (int64_t i = 0; i < state.range(0); ++i) {
            GameObject* o = GameObject::Create("card", GameObject::Create("slot", root));
            o->AddComponent<Counter>();
        }
    }
    for (auto _ : state)
        engine.RunFrame(1.0f / 60);
    // Counts handler calls rather than objects: 10 frames with 1000 components are 10,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000);

void BM_RoutineNextFrame(benchmark::State& state) {
    Engine engine;
    {
        EngineScope scope(engine);
        auto* host = GameObject::Create("host")->AddComponent<Counter>();
        for (int64_t i = 0; i < state.range(0); ++i) {
            // The lambda captures nothing, so the routine can go on after the temporary lambda
            // object is gone.
            host->StartRoutine([]() -> Routine {
                for (;;)
                    co_await Wait::NextFrame();
            }());
        }
    }
    for (auto _ : state)
        engine.RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineNextFrame)->Arg(100)->Arg(1000);

// A thousand 2-second waits with nested routines: an hour-long game's worth of pauses.
void BM_HeadlessLongRun(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        int done = 0;
        {
            EngineScope scope(engine);
            auto* host = GameObject::Create("host")->AddComponent<Counter>();
            auto pause = []() -> Routine { co_await Wait::Seconds(2); };
            // `pause` and `done` are parameters, not captures: the routine outlives this lambda
            // object, and captures would die with it. `done` refers to the local variable above,
            // which lives until the driver has finished.
            host->StartRoutine([](auto pause, int& done) -> Routine {
                for (int i = 0; i < 1000; ++i)
                    co_await pause();
                done = 1;
            }(pause, done));
        }
        HeadlessDriver driver(engine);
        // The waits add up to 1000 * 2 = 2000 virtual seconds, which fits within the 3600 given to
        // the driver.
        driver.RunUntil([&] { return done == 1; }, 3600);
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_HeadlessLongRun)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
