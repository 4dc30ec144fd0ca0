#pragma once

#include <stdexcept>

#include "engine/static_store.hpp"

namespace Platform {

// One Engine is one client. Everything the game code calls "static" lives in Statics<T>() of the
// engine that is current on this thread, so many clients can run in one process.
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

private:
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
