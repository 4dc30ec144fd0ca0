#pragma once

#include <memory>
#include <vector>

#include "engine/math.hpp"

namespace Platform {

class Engine;
class GameObject;
class Component;

// The object tree of one engine and the order in which its components receive their moments.
//
// Activation walks the tree parent first, components in the order they were added
// (OnCreate if not yet run, then OnActivate). Deactivation walks children first (last child
// first), components in reverse order (routines stopped, then OnDeactivate). Destruction, at the
// end of the frame: OnDeactivate for the whole destroyed tree, then OnDestroyed, both in the
// deactivation order. Every walk works on snapshots and re-checks each member, so handlers may
// change the tree.
class Scene {
  public:
    // Size of the reference canvas the app's root canvases use.
    static constexpr Vec2 kReferenceCanvasSize{1280, 720};

    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& GetEngine() const { return _engine; }
    std::vector<GameObject*> Roots() const;
    // Live components in the order they were added (destroyed ones are skipped by readers).
    const std::vector<Component*>& Components() const { return _components; }

    // Grows whenever a component is added to or destroyed on any object.
    unsigned long long ComponentsVersion() const { return _componentsVersion; }

    // Destroys every root not marked to survive screen changes (deferred like Destroy).
    void DestroyScreenObjects();

    // Frame moments, each over a snapshot of the components.
    void FixedTick();
    bool HasFixedTickers() const { return !_fixedTickers.empty(); }
    void FirstFrameAndFrame();
    void AfterFrame();
    void Pause(bool paused);

    // Runs the moments of everything destroyed so far and frees it.
    void FlushDestroyed();
    bool HasPendingDestruction() const {
        return !_pendingObjects.empty() || !_pendingComponents.empty();
    }
    // Destroys everything, survivors included (engine shutdown).
    void DestroyAll();

  private:
    friend class GameObject;
    friend class Component;

    void AddRoot(std::unique_ptr<GameObject> object, std::size_t index);
    std::unique_ptr<GameObject> TakeRoot(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& RootList() { return _roots; }
    void Register(Component* component);
    void QueueDestroy(std::unique_ptr<GameObject> object);
    void QueueDestroy(Component* component);

    // Brings every component below object in line with its active state.
    void SyncTree(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    static void SyncComponent(Component& component);
    // The per-frame moment lists: the active components that may override the moment.
    void List(Component& component);
    static void Unlist(std::vector<Component*>& list, unsigned char moment);
    static void DeactivateForDestruction(GameObject& object);
    static void RunDestroyed(GameObject& object);
    static void RunDestroyed(Component& component);

    Engine& _engine;
    unsigned long long _componentsVersion = 0;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _components;
    std::vector<Component*> _fixedTickers;
    std::vector<Component*> _framers;
    std::vector<Component*> _afterFramers;
    unsigned long long _serials = 0;
    std::vector<std::unique_ptr<GameObject>> _pendingObjects;
    std::vector<Component*> _pendingComponents;
};

}  // namespace Platform
