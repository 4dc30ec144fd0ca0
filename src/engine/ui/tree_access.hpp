#pragma once

// The few scene-tree queries the widgets and the event system need, in one place.

#include <vector>

#include "engine/component.hpp"
#include "engine/game_object.hpp"

namespace Platform::TreeAccess {

inline std::vector<GameObject*> Children(GameObject& object) {
    return object.Children();
}

inline std::vector<Component*> Components(GameObject& object) {
    return object.Components();
}

inline bool ActiveInHierarchy(const GameObject& object) {
    return object.ActiveInHierarchy();
}

// Components on the object that implement H and are active and enabled.
template <class H>
std::vector<H*> Handlers(GameObject& object) {
    std::vector<H*> out;
    for (Component* c : Components(object)) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c))
            out.push_back(h);
    }
    return out;
}

// The first of them, without collecting the rest.
template <class H>
H* FirstHandler(const GameObject& object) {
    return object.GetEnabledComponent<H>();
}

// The nearest object from `object` up the parent chain with a handler H, or nullptr.
template <class H>
GameObject* FindHandlerUp(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (FirstHandler<H>(*o) != nullptr)
            return o;
    }
    return nullptr;
}

}  // namespace Platform::TreeAccess
