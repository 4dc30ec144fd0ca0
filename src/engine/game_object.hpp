#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/template.hpp"

namespace Platform {

class Engine;
class Scene;

// A scene object: name, tag, an ordered list of children, an active flag, components and a
// rectangle transform. Roots are owned by the scene, children by their parent, components by
// their object. Destruction is deferred to the end of the frame, but a destroyed object (and
// everything below it) counts as nothing at once: Refs to it compare equal to nullptr and
// look-ups skip it.
class GameObject : public Object {
  public:
    ~GameObject() override;

    // A new active object in the current engine's scene, under parent (a root when null).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Copies an object made from a template by running that template again under parent.
    // Objects not made from a template cannot be copied: logs an error and returns null.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Deferred to the end of the frame; null or already destroyed arguments are ignored.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    // The first active object with this name in the current engine's scene (depth first, in
    // sibling order), or null.
    static GameObject* Find(std::string_view name);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    Engine& GetEngine() const { return _engine; }
    Scene& GetScene() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    RectTransform& Transform() { return _transform; }
    const RectTransform& Transform() const { return _transform; }

    // Hierarchy. Reparenting under one's own subtree or a destroyed object is refused (throws).
    GameObject* Parent() const { return _parent; }
    GameObject* Root();
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* GetChild(std::size_t index) const;
    std::vector<GameObject*> Children() const;
    // A direct child with this name, active or not, or null.
    GameObject* FindChild(std::string_view name) const;
    bool IsChildOf(const GameObject& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Grows with every change of this object's direct children: added, removed, reordered,
    // switched on or off, or a child's anchors, anchored position, size offset or pivot set to
    // new values.
    unsigned long long ChildrenVersion() const { return _childrenVersion; }
    // Grows with every change below and on this object: objects added, removed, moved,
    // reordered or switched on or off, components added or removed.
    unsigned long long SubtreeVersion() const { return _subtreeVersion; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Survives Engine::ClearScene (the mark belongs to the object's root).
    void SetSurvivesScreenChange(bool survives);
    bool SurvivesScreenChange() const;

    // The template this object was made from, if any.
    const Template& SourceTemplate() const { return _template; }
    void SetSourceTemplate(Template t) { _template = std::move(t); }

    void DestroySelf() { Destroy(this); }

    // Components. OnCreate and OnActivate of a new component run inside AddComponent when the
    // object is active in the hierarchy, else at its first activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    // The first live component of type T that is also active and enabled, or null.
    template <class T>
    T* GetEnabledComponent() const {
        for (auto& c : _components) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    // Self first, then the children depth first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !ActiveInHierarchy()))
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // Self first, then up the parent chain.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->ActiveInHierarchy())
                continue;
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    // Live components in the order they were added.
    std::vector<Component*> Components() const;

  private:
    friend class Scene;
    friend class RectTransform;

    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> TakeFromOwner();
    void PutUnder(GameObject* parent, std::unique_ptr<GameObject> self);
    void MarkSubtreeDestroyed();
    // Records a tree change: of listOwner's children (when given) and below `changed`.
    void NoteStructureChange(GameObject* listOwner, GameObject* changed);

    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (auto& c : _components) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!IsAlive() || (!includeInactive && !ActiveInHierarchy()))
            return;
        CollectComponents(found);
        for (auto& child : _children)
            child->CollectInChildren(found, includeInactive);
    }

    static const std::vector<Component*>& SceneComponents();

    Engine& _engine;
    std::string _name;
    std::string _tag = "Untagged";
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _transform{*this};
    unsigned long long _childrenVersion = 0;
    unsigned long long _subtreeVersion = 0;
    bool _activeSelf = true;
    bool _survivesScreenChange = false;
    Template _template;
};

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Component* c : SceneComponents()) {
        if (!c->IsAlive() || (!includeInactive && !c->Owner().ActiveInHierarchy()))
            continue;
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Component* c : SceneComponents()) {
        if (!c->IsAlive() || (!includeInactive && !c->Owner().ActiveInHierarchy()))
            continue;
        if (auto* t = dynamic_cast<T*>(c))
            found.push_back(t);
    }
    return found;
}

}  // namespace Platform
