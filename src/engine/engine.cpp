/*
 * Runs one client's frames and decides which engine the thread regards as current. A frame moves
 * the clock, then hands control in a fixed order to posted tasks, input handlers, the scene and
 * the routine scheduler, with destruction last. Posted tasks may arrive from other threads, so
 * _posted is touched only under _postMutex.
 */
#include "engine/engine.hpp"

#include "engine/guard.hpp"
#include "engine/memory_settings_store.hpp"
#include "engine/routine_scheduler.hpp"
#include "engine/scene.hpp"

namespace Platform {

namespace {
thread_local Engine* t_current = nullptr;
}

Engine::Engine()
    : _settings(std::make_unique<MemorySettingsStore>()),
      _routines(std::make_unique<RoutineScheduler>(_clock)),
      _scene(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    EngineScope scope(*this);  // statics may look up their engine while being destroyed
    // Objects go first, while routines and statics still exist: an AudioSource being deactivated,
    // for one, reaches its backend through Statics.
    _scene->DestroyAll();
    _routines->StopAll();
    _statics.Clear();
    _scene.reset();
    _routines.reset();
    Guarded("saving settings", [&] { _settings->Save(); });
}

Engine& Engine::Current() {
    if (!t_current)
        throw std::logic_error("no engine is current on this thread");
    return *t_current;
}

Engine* Engine::CurrentOrNull() {
    return t_current;
}

void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
    if (!store)
        store = std::make_unique<MemorySettingsStore>();
    _settings = std::move(store);
}

void Engine::RunFrame(float deltaTime) {
    // A negative or NaN step becomes 0: the frame still runs, but time stands still.
    RunFrameUntil(_clock.FrameTime() + static_cast<double>(deltaTime > 0 ? deltaTime : 0));
}

void Engine::RunFrameUntil(double time) {
    if (_inFrame)
        throw std::logic_error("a frame cannot start inside a frame");
    EngineScope scope(*this);
    _inFrame = true;

    _clock.AdvanceTo(time);

    std::vector<std::function<void()>> posted;
    {
        // The lock covers only the swap, so a task may itself call Post without deadlock. What it
        // posts waits for the next frame.
        std::lock_guard lock(_postMutex);
        posted.swap(_posted);
    }
    for (auto& f : posted)
        Guarded("posted task", f);

    Guarded("BeforeFrame handler", [&] { _beforeFrame.Emit(); });

    // A jump of the headless clock makes many ticks due; with no one to tick they are counted.
    if (!_scene->HasFixedTickers() && !_routines->HasFixedTickWaiters())
        _clock.SkipDueFixedTicks();
    // A first frame ending at 0.05 runs two ticks, at 0.02 and 0.04; the third waits until time
    // reaches 0.06.
    while (_clock.FixedTickDue()) {
        _clock.BeginFixedTick();
        _scene->FixedTick();
        _routines->RunFixedTick();
        _clock.EndFixedTick();
    }

    _scene->FirstFrameAndFrame();
    _routines->RunFrame();
    _scene->AfterFrame();
    _routines->RunEndOfFrame();
    _scene->FlushDestroyed();

    _inFrame = false;
}

void Engine::Post(std::function<void()> f) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(f));
}

bool Engine::HasPosted() const {
    std::lock_guard lock(_postMutex);
    return !_posted.empty();
}

void Engine::Pause(bool paused) {
    EngineScope scope(*this);
    _paused = paused;
    _scene->Pause(paused);
}

RoutineHandle Engine::StartRoutine(Routine routine) {
    EngineScope scope(*this);
    return _routines->Start(std::move(routine), nullptr);
}

void Engine::ClearScene() {
    EngineScope scope(*this);
    _scene->DestroyScreenObjects();
}

bool Engine::NeedsEveryFrame() const {
    // Posted tasks run only inside a frame, so a waiting one needs a frame soon.
    return _routines->HasPerFrameWaiters() || HasPosted();
}

std::optional<double> Engine::NextDeadline() const {
    return _routines->NextDeadline();
}

EngineScope::EngineScope(Engine& engine) : _previous(t_current) {
    t_current = &engine;
}
EngineScope::~EngineScope() {
    t_current = _previous;
}

}  // namespace Platform
