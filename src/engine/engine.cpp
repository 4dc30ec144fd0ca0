#include "engine/engine.hpp"

namespace Platform {

namespace {
thread_local Engine* t_current = nullptr;
}

Engine::Engine() = default;
Engine::~Engine() {
    EngineScope scope(*this);  // statics may look up their engine while being destroyed
    _statics.Clear();
}

Engine& Engine::Current() {
    if (!t_current) throw std::logic_error("no engine is current on this thread");
    return *t_current;
}

Engine* Engine::CurrentOrNull() { return t_current; }

EngineScope::EngineScope(Engine& engine) : _previous(t_current) { t_current = &engine; }
EngineScope::~EngineScope() { t_current = _previous; }

}  // namespace Platform
