#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (_mode == Mode::ConstantPixelSize || _reference.x <= 0 || _reference.y <= 0) {
        return _constantFactor > 0 ? _constantFactor : 1;
    }
    if (_screenMatch == Match::Expand)
        return std::min(screen.x / _reference.x, screen.y / _reference.y);
    // Blend in log space so that matching halfway between a wide and a tall screen is fair.
    float w = std::log2(screen.x / _reference.x);
    float h = std::log2(screen.y / _reference.y);
    return std::exp2(w + (h - w) * _match);
}

}  // namespace Platform
