/*
 * Combines the active canvas groups from an object upwards: alphas multiply, and the two switches
 * are and-ed. Changes that can alter interactability raise one per-engine counter, so a caller can
 * compare versions instead of walking the tree again.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/engine.hpp"
#include "engine/ui/tree_access.hpp"

namespace Platform {

namespace {

struct CanvasGroupChanges {
    unsigned long long version = 0;
};

// Calls f on each active group from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F f) {
    for (GameObject* o = const_cast<GameObject*>(&object); o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : TreeAccess::Handlers<CanvasGroup>(*o)) {
            f(*g);
            // Only noted here, so the other groups on this object still count before the walk
            // ends.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}

}  // namespace

// Setting the value it already has leaves the version alone, so answers a caller has kept do not
// look outdated.
void CanvasGroup::SetInteractable(bool on) {
    if (_interactable == on)
        return;
    _interactable = on;
    NoteInteractionChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (_ignoreParentGroups == on)
        return;
    _ignoreParentGroups = on;
    NoteInteractionChange();
}

unsigned long long CanvasGroup::InteractionVersion(const GameObject& object) {
    return object.GetEngine().Statics<CanvasGroupChanges>().version;
}

void CanvasGroup::NoteInteractionChange() {
    ++Owner().GetEngine().Statics<CanvasGroupChanges>().version;
}

// Does not raise the interaction version, since InteractableAt does not depend on alpha.
void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Clamp01(alpha);
}

// A group at 0.5 on the object and another at 0.5 on an ancestor give 0.25; with no groups the
// result is 1.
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
