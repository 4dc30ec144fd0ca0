#include "engine/ui/canvas_group.hpp"

#include "engine/ui/tree_access.hpp"

namespace Platform {

namespace {

// Calls f on each active group from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F f) {
    for (GameObject* o = const_cast<GameObject*>(&object); o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : TreeAccess::Handlers<CanvasGroup>(*o)) {
            f(*g);
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Clamp01(alpha);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.Interactable(); });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.BlocksRaycasts(); });
    return on;
}

}  // namespace Platform
