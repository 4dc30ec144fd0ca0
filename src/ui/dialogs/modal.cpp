/*
 * Moves a panel under the topmost suitable root canvas and activates it, or activates it where it
 * is when there is no such canvas.
 */
#include "ui/dialogs/modal.hpp"

#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace UI {
inline namespace Dialogs {

namespace {

// The root canvas drawn on top, leaving out any canvas inside the panel itself.
Platform::Canvas* TopLevelCanvas(Platform::GameObject& panel) {
    std::vector<Platform::Canvas*> roots = Platform::Canvas::RootCanvases();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Platform::GameObject& owner = (*it)->Owner();
        if (&owner != &panel && !owner.IsChildOf(panel))
            return *it;
    }
    return nullptr;
}

}  // namespace

void Modal::Show() {
    Platform::GameObject& panel = Owner();
    if (Platform::Canvas* canvas = TopLevelCanvas(panel)) {
        Platform::GameObject& top = canvas->Owner();
        const int children = static_cast<int>(top.ChildCount());
        // Both counts are taken before the panel moves. With 6 children, the last 2 of them open
        // modals, the panel gets index 4 and those two stay above it.
        const int openModals =
            static_cast<int>(Platform::GameObject::FindObjectsOfType<Modal>().size());
        panel.SetParent(&top, false);
        panel.SetSiblingIndex(children - openModals);
    }
    // Activated after the move, so activation handlers find the panel in its final place.
    panel.SetActive(true);
}

void Modal::Hide() {
    Owner().SetActive(false);
}

bool Modal::IsShown() const {
    return Owner().ActiveInHierarchy();
}

}  // namespace Dialogs
}  // namespace UI
