/*
 * Connects a component to the engine through the object that owns it: transform, engine and
 * routines are all reached by way of _owner. Attach sets that pointer, so code that runs earlier,
 * such as a constructor, has none of them.
 */
#include "engine/component.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/guard.hpp"
#include "engine/log.hpp"
#include "engine/routine_scheduler.hpp"
#include "engine/scene.hpp"

namespace Platform {

Component::~Component() = default;

RectTransform& Component::Transform() const {
    return _owner->Transform();
}

Engine& Component::GetEngine() const {
    return _owner->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // On a destroyed component only the flag changes; the scene is not told.
    if (IsAlive())
        Scene::SyncComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && IsAlive() && _owner && _owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("cannot start a routine on " + TypeName(typeid(*this)) + " of \"" +
                     (_owner ? _owner->Name() : std::string()) + "\": it is not active");
        return {};
    }
    // Passing this as the owner is what lets StopOwnedBy find the routine later.
    return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (_owner)
        GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_owner)
        GetEngine().Routines().StopOwnedBy(this);
}

void Component::DestroySelf() {
    GameObject::Destroy(this);
}

}  // namespace Platform
