#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/clock.hpp"
#include "engine/event.hpp"
#include "engine/log_sink.hpp"
#include "engine/routine.hpp"
#include "engine/static_store.hpp"

namespace Platform {

class Scene;
class SettingsStore;
class RoutineScheduler;

// One Engine is one client. Everything the game code calls "static" lives in Statics<T>() of the
// engine that is current on this thread, so many clients can run in one process.
//
// RunFrame(dt) is one frame, in this order:
//   1. the clock advances by dt
//   2. tasks handed over with Post run (in the order posted)
//   3. BeforeFrame is emitted (input is delivered here)
//   4. each fixed tick that fell due: OnFixedTick of every component, then FixedTick routines
//   5. OnFirstFrame of components that have not had it, then OnFrame of all
//   6. routines whose wait is over (seconds, conditions, next frame, awaited routines)
//   7. OnAfterFrame
//   8. EndOfFrame routines
//   9. deferred destruction (OnDeactivate and OnDestroyed of what was destroyed, then freed)
// The engine is current on this thread for the whole frame.
class Engine {
  public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    virtual ~Engine();

    // The engine running a frame or a callback on this thread.
    static Engine& Current();
    static Engine* CurrentOrNull();

    template <class T>
    T& Statics() {
        return _statics.Get<T>();
    }

    Scene& GetScene() { return *_scene; }
    const Clock& GetClock() const { return _clock; }
    RoutineScheduler& Routines() { return *_routines; }
    Platform::LogSink& LogSink() { return _log; }

    // In memory unless replaced (the app installs a JsonFileSettingsStore).
    SettingsStore& Settings() { return *_settings; }
    void SetSettings(std::unique_ptr<SettingsStore> store);

    void RunFrame(float deltaTime);
    // Runs a frame that ends exactly at the given engine time (used by drivers on virtual time).
    void RunFrameUntil(double time);

    // Thread-safe: f runs on the engine's thread at step 2 of the next frame.
    void Post(std::function<void()> f);
    bool HasPosted() const;

    Event<>& BeforeFrame() { return _beforeFrame; }

    // Delivers OnPause to every active component.
    void Pause(bool paused);
    bool Paused() const { return _paused; }

    // A routine that belongs to no component (it stops only with the engine or StopRoutine).
    RoutineHandle StartRoutine(Routine routine);

    // A screen change: destroys every root not marked to survive (deferred to the frame's end).
    void ClearScene();

    // Whether the headless driver may jump the clock, and to where.
    bool NeedsEveryFrame() const;
    std::optional<double> NextDeadline() const;

  private:
    Platform::LogSink _log;
    std::unique_ptr<SettingsStore> _settings;
    Clock _clock;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<Scene> _scene;
    Event<> _beforeFrame;
    mutable std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
    bool _paused = false;
    bool _inFrame = false;
    StaticStore _statics;
};

// Makes an engine current on this thread for the scope's lifetime; scopes nest.
class EngineScope {
  public:
    explicit EngineScope(Engine& engine);
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
    ~EngineScope();

  private:
    Engine* _previous;
};

}  // namespace Platform
