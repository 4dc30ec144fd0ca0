/*
 * The switch runs once, at creation, and reaches only the scalers that exist then; one made later
 * keeps its own mode unless the static method is called again.
 */
#include "ui/scale_canvas.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace UI {

void ScaleCanvas::OnCreate() {
    if (_constantPixelSize)
        ApplyConstantPixelSize();
}

int ScaleCanvas::ApplyConstantPixelSize() {
    auto scalers = Platform::GameObject::FindObjectsOfType<Platform::CanvasScaler>(true);
    for (Platform::CanvasScaler* scaler : scalers)
        scaler->SetMode(Platform::CanvasScaler::Mode::ConstantPixelSize);
    return static_cast<int>(scalers.size());
}

}  // namespace UI
