#pragma once

#include "engine/frame_handlers.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace Platform {

class GameObject;
class RectTransform;
class Engine;

// A behaviour attached to a scene object. The engine calls the moments below in this order:
//   OnCreate        once, when the component is added (even if its object is inactive: then at
//                   the first activation, before OnActivate)
//   OnActivate      each time it becomes active and enabled in the hierarchy
//   OnFirstFrame    once, in the first frame step (fixed tick or frame) after activation
//   OnFixedTick     at each fixed-rate tick, for a FixedTickHandler
//   OnFrame         every frame while active and enabled, for a FrameHandler
//   OnAfterFrame    every frame, after every OnFrame and the frame's routines, for an
//                   AfterFrameHandler
//   OnDeactivate    each time it stops being active and enabled
//   OnDestroyed     once, when its object or the component itself is destroyed
//   OnPause(bool)   when the application is paused or resumed
// An exception escaping any of them is logged and ends only that call.
// On nested objects, activation runs parent first and deactivation and destruction children
// first (see Scene for the exact walk). OnFirstFrame comes in the first frame step (fixed tick
// or frame) after activation. Deactivation stops the component's routines before
// OnDeactivate runs; routines can only be started while the component is active and enabled.
// The per-frame moments are the handlers' of frame_handlers.hpp: a component that wants one
// derives from that handler too.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& Owner() const { return *_owner; }
    RectTransform& Transform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Routines run on this component and stop when it is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Destroys this component only (deferred to the end of the frame).
    void DestroySelf();

  protected:
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentAccess;

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _activeCalled = false;  // OnActivate ran without a matching OnDeactivate
    bool _destroyedCalled = false;

    // The per-frame moments this component's class handles (found once, when first listed),
    // and the scene's moment lists that hold it; a list keeps registration order by _serial.
    enum : unsigned char { FixedTickMoment = 1, FrameMoment = 2, AfterFrameMoment = 4 };
    FixedTickHandler* _fixedTick = nullptr;
    FrameHandler* _frame = nullptr;
    AfterFrameHandler* _afterFrame = nullptr;
    bool _handlersFound = false;
    unsigned char _handled = 0;
    unsigned char _listed = 0;
    unsigned long long _serial = 0;
};

}  // namespace Platform
