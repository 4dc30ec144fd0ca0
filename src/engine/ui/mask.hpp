#pragma once

#include "engine/component.hpp"

namespace Platform {

// While enabled, the object's children are drawn and hit only inside its rectangle.
class Mask : public Component {
  public:
    // Whether the renderer also draws the mask object's own graphic.
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

  private:
    bool _showMaskGraphic = true;
};

}  // namespace Platform
