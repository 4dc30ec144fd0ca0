/*
 * Keeps screen-space root canvases fitted to the display and tells which canvases are roots and
 * how they stack. Each activation enters the canvas in a per-engine registry with a fresh number;
 * RootCanvases filters and sorts that list, using the number to break ties.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/input/display.hpp"
#include "engine/ui/canvas_registry.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/tree_access.hpp"

namespace Platform {

bool Canvas::IsRoot() const {
    for (GameObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (TreeAccess::FirstHandler<Canvas>(*o) != nullptr)
            return false;
    }
    return true;
}

// Looks for a scaler on this object only; without one, a canvas unit is one pixel.
float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = TreeAccess::FirstHandler<CanvasScaler>(Owner());
    return scaler == nullptr ? 1.0f : scaler->ScaleFactorFor(Display::Size());
}

void Canvas::FitToScreen() {
    if (_renderMode != RenderMode::ScreenSpace || !IsRoot())
        return;
    Vec2 screen = Display::Size();
    float factor = ScaleFactor();
    RectTransform& t = Transform();
    t.SetAnchorMin({0.5f, 0.5f});
    t.SetAnchorMax({0.5f, 0.5f});
    t.SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen again: at 1920x1080 with factor 1.5, the canvas measures
    // 1280x720 of its own units.
    t.SetSizeDelta({screen.x / factor, screen.y / factor});
    t.SetLocalScale({factor, factor, 1});
    t.SetLocalRotation(Quat::Identity());
    t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
}

void Canvas::OnActivate() {
    auto& registry = GetEngine().Statics<CanvasRegistry>();
    _activation = ++registry.activations;
    // Drops dead entries and this canvas's earlier one, so activating it again adds no duplicate.
    std::erase_if(registry.canvases, [this](const Ref<Canvas>& c) { return !c || c == this; });
    registry.canvases.push_back(this);
    // Fits at once, so the rectangle is right before the first OnFrame.
    FitToScreen();
}

void Canvas::OnFrame() {
    FitToScreen();
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& registry = Engine::Current().Statics<CanvasRegistry>();
    // Must come before the loop, which dereferences each entry without a check.
    std::erase_if(registry.canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& c : registry.canvases) {
        if (c->IsActiveAndEnabled() && c->IsRoot())
            roots.push_back(c.Get());
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder)
            return a->_sortingOrder < b->_sortingOrder;
        return a->_activation < b->_activation;
    });
    return roots;
}

// Overwrites root on the way up, so the last canvas met, the outermost, is the answer.
Canvas* Canvas::RootOf(GameObject& object) {
    Canvas* root = nullptr;
    for (GameObject* o = &object; o; o = o->Parent()) {
        if (Canvas* canvas = TreeAccess::FirstHandler<Canvas>(*o))
            root = canvas;
    }
    return root;
}

}  // namespace Platform
