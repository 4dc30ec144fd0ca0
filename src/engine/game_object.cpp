/*
 * Builds and changes the tree of scene objects and tells the scene when a change affects what is
 * active. Each object sits in exactly one owning list, its parent's or the scene's root list, and
 * moves between lists through TakeFromOwner and PutUnder. Destruction first marks a whole subtree
 * dead, then hands it to the scene, which frees it later. Changes to the tree also raise version
 * counters on the way up to the root, so that a reader can notice them cheaply.
 */
#include "engine/game_object.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace Platform {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(engine), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then the components, newest first.
    _children.clear();
    // Popped one by one because a vector's own clean-up does not promise newest first.
    while (!_components.empty())
        _components.pop_back();
}

Scene& GameObject::GetScene() const {
    return _engine.GetScene();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent && !parent->IsAlive())
        throw std::logic_error("cannot create \"" + name + "\" under a destroyed object");
    // A child joins its parent's engine, so a current engine is needed only when making a root.
    Engine& engine = parent ? parent->_engine : Engine::Current();
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> object(new GameObject(engine, std::move(name)));
    GameObject* raw = object.get();
    raw->PutUnder(parent, std::move(object));
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    if (!original._template) {
        Log::Error("cannot copy \"" + original._name + "\": it was not made from a template");
        return nullptr;
    }
    return original._template.Instantiate(parent);
}

void GameObject::Destroy(GameObject* object) {
    if (!object || !object->IsAlive())
        return;
    // Marking comes before the move to the queue, so everything below already counts as destroyed
    // when the object leaves the tree.
    object->MarkSubtreeDestroyed();
    std::unique_ptr<GameObject> owned = object->TakeFromOwner();
    object->GetScene().QueueDestroy(std::move(owned));
}

void GameObject::Destroy(Component* component) {
    if (!component || !component->IsAlive())
        return;
    // The component stays in its owner's list until the scene frees it; look-ups pass over it
    // because it is no longer alive.
    component->MarkDestroyed();
    component->StopAllRoutines();
    GameObject& owner = component->Owner();
    owner.NoteStructureChange(nullptr, &owner);
    ++owner.GetScene()._componentsVersion;
    owner.GetScene().QueueDestroy(component);
}

GameObject* GameObject::Find(std::string_view name) {
    std::vector<GameObject*> stack;
    auto roots = Engine::Current().GetScene().Roots();
    // Pushed in reverse so that the first root is popped first. With roots A and B and a child A1
    // of A, the visit runs A, A1, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips its whole subtree too, as nothing below it can be active.
        if (!o->IsAlive() || !o->ActiveInHierarchy())
            continue;
        if (o->_name == name)
            return o;
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

const std::vector<Component*>& GameObject::SceneComponents() {
    return Engine::Current().GetScene().Components();
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (!IsAlive())
        throw std::logic_error("cannot move destroyed object \"" + _name + "\"");
    if (parent && !parent->IsAlive())
        throw std::logic_error("cannot move \"" + _name + "\" under a destroyed object");
    // A cycle would cut the subtree off from the roots, and loops that climb _parent would never
    // end.
    if (parent == this || (parent && parent->IsChildOf(*this)))
        throw std::logic_error("cannot move \"" + _name + "\" under itself");
    // Setting the same parent again keeps the sibling position; a real move puts the object last.
    if (parent == _parent)
        return;

    // World values depend on the parent chain, so they are read before the move.
    Vec3 position = _transform.WorldPosition();
    Quat rotation = _transform.WorldRotation();
    Vec3 scale = _transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    PutUnder(parent, TakeFromOwner());

    if (keepWorldPosition) {
        _transform.SetWorldRotation(rotation);
        _transform.SetLossyScale(scale);
        _transform.SetWorldPosition(position);
    }
    // Components hear of the move only if it flips the effective state, as when an active object
    // goes under an inactive parent.
    if (wasActive != ActiveInHierarchy())
        GetScene().SyncTree(*this);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    if (index >= _children.size())
        throw std::out_of_range("child index out of range");
    return _children[index].get();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> children;
    children.reserve(_children.size());
    for (auto& c : _children)
        children.push_back(c.get());
    return children;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : _children) {
        if (c->_name == name)
            return c.get();
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (GameObject* o = _parent; o; o = o->_parent) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : GetScene().RootList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;  // destroyed: no longer in any list
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : GetScene().RootList();
    int current = GetSiblingIndex();
    if (current < 0)
        return;
    int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current)
        return;
    // The index is the final position and needs no adjustment for the removal: moving A to 2 in
    // [A, B, C] leaves [B, C], then gives [B, C, A].
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    NoteStructureChange(_parent, _parent);
}

void GameObject::SetAsLastSibling() {
    const auto& list = _parent ? _parent->_children : GetScene().RootList();
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool GameObject::ActiveInHierarchy() const {
    // Climbs to the root on each call, so the cost grows with depth. One inactive or destroyed
    // ancestor is enough to say no.
    for (const GameObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf || !o->IsAlive())
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    NoteStructureChange(_parent, this);
    // Under an inactive parent only the flag changes; it takes effect when the parent is switched
    // on.
    if (IsAlive() && was != ActiveInHierarchy())
        GetScene().SyncTree(*this);
}

void GameObject::SetSurvivesScreenChange(bool survives) {
    // Marks the whole tree the object is in now. A root later moved under another keeps its own
    // mark, but the new root's mark is the one read.
    Root()->_survivesScreenChange = survives;
}

bool GameObject::SurvivesScreenChange() const {
    const GameObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o->_survivesScreenChange;
}

std::vector<Component*> GameObject::Components() const {
    // A fresh list, so a caller may add or destroy components while going through it.
    std::vector<Component*> live;
    for (auto& c : _components) {
        if (c->IsAlive())
            live.push_back(c.get());
    }
    return live;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive())
        throw std::logic_error("cannot add a component to destroyed \"" + _name + "\"");
    Component* raw = component.get();
    // The owner must be set before the steps below, since syncing can run OnCreate and OnActivate,
    // which may use it.
    raw->_owner = this;
    _components.push_back(std::move(component));
    NoteStructureChange(nullptr, this);
    ++GetScene()._componentsVersion;
    GetScene().Register(raw);
    if (ActiveInHierarchy())
        Scene::SyncComponent(*raw);
}

std::unique_ptr<GameObject> GameObject::TakeFromOwner() {
    auto& list = _parent ? _parent->_children : GetScene().RootList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end())
        throw std::logic_error("object \"" + _name + "\" is not in the tree");
    // The returned pointer is now the sole owner: letting it go deletes the object and its
    // subtree.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Must come before _parent is cleared, because the counters to raise are found through it.
    NoteStructureChange(_parent, _parent);
    _parent = nullptr;
    return self;
}

void GameObject::PutUnder(GameObject* parent, std::unique_ptr<GameObject> self) {
    // Set before the change is noted, so that the climb from this object reaches its new
    // ancestors.
    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(self));
    } else {
        GetScene().RootList().push_back(std::move(self));
    }
    NoteStructureChange(parent, this);
}

// Adding X under P, whose parent is R, raises P's children version by one and the subtree versions
// of X, P and R by one each. With both arguments null, as when roots are reordered, nothing is
// counted.
void GameObject::NoteStructureChange(GameObject* listOwner, GameObject* changed) {
    if (listOwner)
        ++listOwner->_childrenVersion;
    for (GameObject* o = changed; o; o = o->_parent)
        ++o->_subtreeVersion;
}

void GameObject::MarkSubtreeDestroyed() {
    MarkDestroyed();
    for (auto& c : _components) {
        // A component destroyed earlier has already been marked and had its routines stopped.
        if (c->IsAlive()) {
            c->MarkDestroyed();
            c->StopAllRoutines();
        }
    }
    // Children stay in their parent's list, so the whole subtree is queued and freed as one piece.
    for (auto& child : _children)
        child->MarkSubtreeDestroyed();
}

}  // namespace Platform
