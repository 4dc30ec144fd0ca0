/*
 * Owns the tree of game objects through _roots and calls the components' handlers as objects are
 * activated, stepped and destroyed. SyncComponent compares a component's wanted state with its
 * flags and runs OnCreate, OnActivate or OnDeactivate to close the gap; on activation, List enters
 * it in the lists that FixedTick, FirstFrameAndFrame and AfterFrame walk. Destruction is deferred:
 * QueueDestroy only collects, and FlushDestroyed runs the last handlers, clears the raw pointers
 * from the lists and then frees the memory. Handlers may change the tree, so one-time flags are
 * set before the call and state is read again after it.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/guard.hpp"

namespace Platform {

namespace {

std::string Where(const Component& c, const char* moment) {
    return TypeName(typeid(c)) + "." + moment + " on \"" + c.Owner().Name() + "\"";
}

}  // namespace

Scene::Scene(Engine& engine) : _engine(engine) {}
Scene::~Scene() {
    DestroyAll();
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (auto& r : _roots)
        roots.push_back(r.get());
    return roots;
}

void Scene::DestroyScreenObjects() {
    for (GameObject* root : Roots()) {
        if (!root->SurvivesScreenChange())
            GameObject::Destroy(root);
    }
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, std::size_t index) {
    // An index past the end appends: 9 with three roots becomes 3.
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
    auto it =
        std::find_if(_roots.begin(), _roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == _roots.end())
        return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

void Scene::QueueDestroy(std::unique_ptr<GameObject> object) {
    _pendingObjects.push_back(std::move(object));
}

void Scene::QueueDestroy(Component* component) {
    // The owning object keeps the component in its _components until FlushDestroyed erases it, so
    // the raw pointer stays usable.
    _pendingComponents.push_back(component);
}

void Scene::Register(Component* component) {
    // Serials only grow, so they record the order of adding, which List restores when a component
    // comes back.
    component->_serial = ++_serials;
    _components.push_back(component);
}

void Scene::List(Component& c) {
    if (!c._handlersFound) {
        c._handlersFound = true;
        c._fixedTick = dynamic_cast<FixedTickHandler*>(&c);
        c._frame = dynamic_cast<FrameHandler*>(&c);
        c._afterFrame = dynamic_cast<AfterFrameHandler*>(&c);
        c._handled = (c._fixedTick ? Component::FixedTickMoment : 0) |
                     (c._frame ? Component::FrameMoment : 0) |
                     (c._afterFrame ? Component::AfterFrameMoment : 0);
    }
    // Until its first frame step every component is listed: that step brings OnFirstFrame.
    auto insert = [&](std::vector<Component*>& list, unsigned char moment) {
        if ((c._started && !(c._handled & moment)) || (c._listed & moment))
            return;
        c._listed |= moment;
        // Keeps the list sorted by serial: into 2, 5, 9 a component with serial 7 goes before 9,
        // however late it was activated.
        auto at = std::upper_bound(list.begin(), list.end(), c._serial,
                                   [](unsigned long long serial, const Component* other) {
                                       return serial < other->_serial;
                                   });
        list.insert(at, &c);
    };
    insert(_fixedTickers, Component::FixedTickMoment);
    insert(_framers, Component::FrameMoment);
    insert(_afterFramers, Component::AfterFrameMoment);
}

void Scene::Unlist(std::vector<Component*>& list, unsigned char moment) {
    std::erase_if(list, [moment](Component* c) {
        if (c->IsAlive() && c->_activeCalled && (!c->_started || (c->_handled & moment)))
            return false;
        // A removed entry must also lose its _listed bit, or List would refuse to add the
        // component again.
        c->_listed &= static_cast<unsigned char>(~moment);
        return true;
    });
}

void Scene::SyncComponent(Component& c) {
    GameObject& owner = c.Owner();
    // OnCreate needs only an active object, and setting the flag first keeps it to one run even if
    // the handler triggers another sync.
    if (!c._created && c.IsAlive() && owner.ActiveInHierarchy()) {
        c._created = true;
        Guarded([&] { return Where(c, "OnCreate"); }, [&] { c.OnCreate(); });
    }
    // Asked only now, because OnCreate may have changed the answer.
    bool shouldBeActive = c.IsActiveAndEnabled();
    if (shouldBeActive && !c._activeCalled) {
        c._activeCalled = true;
        owner.GetScene().List(c);
        Guarded([&] { return Where(c, "OnActivate"); }, [&] { c.OnActivate(); });
    } else if (!shouldBeActive && c._activeCalled) {
        c._activeCalled = false;
        c.StopAllRoutines();
        Guarded([&] { return Where(c, "OnDeactivate"); }, [&] { c.OnDeactivate(); });
    }
}

void Scene::SyncTree(GameObject& object) {
    if (object.ActiveInHierarchy()) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void Scene::Activate(GameObject& object) {
    if (!object.ActiveInHierarchy())
        return;
    for (Component* c : object.Components()) {
        if (c->IsAlive())
            SyncComponent(*c);
    }
    for (GameObject* child : object.Children()) {
        // An earlier handler may have destroyed or moved this child, so both are checked before
        // going down.
        if (child->IsAlive() && child->Parent() == &object)
            Activate(*child);
    }
}

void Scene::Deactivate(GameObject& object) {
    if (object.ActiveInHierarchy())
        return;
    auto children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->Parent() == &object)
            Deactivate(**it);
    }
    auto components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        SyncComponent(**it);
}

void Scene::FixedTick() {
    if (_fixedTickers.empty())
        return;
    auto snapshot = _fixedTickers;
    for (Component* c : snapshot) {
        if (!c->_activeCalled || !c->IsActiveAndEnabled())
            continue;
        // A component whose first step is a fixed tick gets OnFirstFrame here, and
        // FirstFrameAndFrame then does not repeat it.
        if (!c->_started) {
            c->_started = true;
            Guarded([&] { return Where(*c, "OnFirstFrame"); }, [&] { c->OnFirstFrame(); });
            if (!c->IsActiveAndEnabled())
                continue;
        }
        if (c->_fixedTick != nullptr)
            Guarded([&] { return Where(*c, "OnFixedTick"); },
                    [&] { c->_fixedTick->OnFixedTick(); });
    }
    Unlist(_fixedTickers, Component::FixedTickMoment);
}

void Scene::FirstFrameAndFrame() {
    // Every component not started yet is listed: none has run a moment that could unlist it.
    auto snapshot = _framers;
    for (Component* c : snapshot) {
        if (c->_activeCalled && c->IsActiveAndEnabled() && !c->_started) {
            c->_started = true;
            Guarded([&] { return Where(*c, "OnFirstFrame"); }, [&] { c->OnFirstFrame(); });
        }
    }
    // A second pass, so every OnFirstFrame of the snapshot comes before the first OnFrame. A
    // component switched on only during this pass still has _started false and waits for a later
    // step.
    for (Component* c : snapshot) {
        if (c->_frame != nullptr && c->_activeCalled && c->IsActiveAndEnabled() && c->_started)
            Guarded([&] { return Where(*c, "OnFrame"); }, [&] { c->_frame->OnFrame(); });
    }
    Unlist(_framers, Component::FrameMoment);
}

void Scene::AfterFrame() {
    auto snapshot = _afterFramers;
    for (Component* c : snapshot) {
        // OnFirstFrame is not brought here: an active component that has not started is passed
        // over and stays listed.
        if (c->_afterFrame != nullptr && c->_activeCalled && c->IsActiveAndEnabled() && c->_started)
            Guarded([&] { return Where(*c, "OnAfterFrame"); },
                    [&] { c->_afterFrame->OnAfterFrame(); });
    }
    Unlist(_afterFramers, Component::AfterFrameMoment);
}

void Scene::Pause(bool paused) {
    // No list exists for this moment, so all registered components are walked, including those
    // that have had no OnFirstFrame yet.
    auto snapshot = _components;
    for (Component* c : snapshot) {
        if (c->IsActiveAndEnabled())
            Guarded([&] { return Where(*c, "OnPause"); }, [&] { c->OnPause(paused); });
    }
}

void Scene::DeactivateForDestruction(GameObject& object) {
    for (auto it = object._children.rbegin(); it != object._children.rend(); ++it)
        DeactivateForDestruction(**it);
    for (auto it = object._components.rbegin(); it != object._components.rend(); ++it) {
        Component& c = **it;
        // _activeCalled decides here rather than IsActiveAndEnabled, and clearing it keeps
        // RunDestroyed from sending OnDeactivate again.
        if (c._activeCalled) {
            c._activeCalled = false;
            c.StopAllRoutines();
            Guarded([&] { return Where(c, "OnDeactivate"); }, [&] { c.OnDeactivate(); });
        }
    }
}

void Scene::RunDestroyed(Component& c) {
    // Needed for a component destroyed on its own, which DeactivateForDestruction did not visit.
    if (c._activeCalled) {
        c._activeCalled = false;
        c.StopAllRoutines();
        Guarded([&] { return Where(c, "OnDeactivate"); }, [&] { c.OnDeactivate(); });
    }
    // A component that never had OnCreate gets no OnDestroyed, and _destroyedCalled keeps it to
    // one call when the component and its object are both queued.
    if (c._created && !c._destroyedCalled) {
        c._destroyedCalled = true;
        Guarded([&] { return Where(c, "OnDestroyed"); }, [&] { c.OnDestroyed(); });
    }
    // Catches routines started by the handlers above.
    c.StopAllRoutines();
}

void Scene::RunDestroyed(GameObject& object) {
    for (auto it = object._children.rbegin(); it != object._children.rend(); ++it)
        RunDestroyed(**it);
    for (auto it = object._components.rbegin(); it != object._components.rend(); ++it)
        RunDestroyed(**it);
}

void Scene::FlushDestroyed() {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    // Handlers may destroy more; keep going until nothing is left.
    while (HasPendingDestruction()) {
        // Taken out as a batch, so components queued by the handlers land in the emptied vector
        // and wait for the next round.
        auto batchComponents = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (Component* c : batchComponents)
            RunDestroyed(*c);
        auto batchObjects = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (auto& o : batchObjects)
            DeactivateForDestruction(*o);
        for (auto& o : batchObjects)
            RunDestroyed(*o);
        components.insert(components.end(), batchComponents.begin(), batchComponents.end());
        // Kept until the end of the function, because the clean-up below still calls IsAlive and
        // Owner on components of dead objects.
        for (auto& o : batchObjects)
            objects.push_back(std::move(o));
    }
    // Raw pointers to dead components must leave these lists before anything is freed.
    std::erase_if(_components, [](Component* c) { return !c->IsAlive(); });
    Unlist(_fixedTickers, Component::FixedTickMoment);
    Unlist(_framers, Component::FrameMoment);
    Unlist(_afterFramers, Component::AfterFrameMoment);
    // Components destroyed on their own leave their (live) object now; the others go with theirs.
    for (Component* c : components) {
        GameObject& owner = c->Owner();
        if (!owner.IsAlive())
            continue;
        std::erase_if(owner._components, [&](auto& p) { return p.get() == c; });
    }
    objects.clear();
}

void Scene::DestroyAll() {
    // OnDestroyed handlers may create objects; a bounded number of rounds keeps shutdown finite.
    for (int round = 0; round < 8 && (!_roots.empty() || HasPendingDestruction()); ++round) {
        // Roots created by handlers during one round are destroyed in the next.
        for (GameObject* root : Roots())
            GameObject::Destroy(root);
        FlushDestroyed();
    }
    // Roots left after the eighth round are freed here without a call to RunDestroyed.
    _roots.clear();
    _components.clear();
    _fixedTickers.clear();
    _framers.clear();
    _afterFramers.clear();
}

}  // namespace Platform
