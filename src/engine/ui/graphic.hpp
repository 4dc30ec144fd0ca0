#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace Platform {

// Something the renderer draws in its object's rectangle: the base of Image and Text.
// The renderer multiplies Color by Tint (set by button transitions) and by the alpha of the
// canvas groups above. Only graphics with the hit-test switch on receive pointer events.
class Graphic : public Component {
  public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The colour the renderer draws with.
    Color EffectiveColor() const;

  private:
    Color _color{};
    Color _tint{};
    bool _raycastTarget = true;
};

}  // namespace Platform
