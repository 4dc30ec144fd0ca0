#pragma once

#include "engine/component.hpp"

namespace UI {

// Puts every canvas scaler of the scene, inactive ones included, on constant pixel size.
//
// That suits a fixed window whose pixels are the reference canvas's one for one. Our window is
// resizable and high-DPI aware, and the screens are laid out for 1280 x 720 scaled to fit, so
// the program keeps the switch off: at constant pixel size a larger or high-DPI window would
// show the layout as a small patch in the middle, and a smaller one would cut it off. A build
// that does want it passes true.
class ScaleCanvas : public Platform::Component {
  public:
    explicit ScaleCanvas(bool constantPixelSize = false) : _constantPixelSize(constantPixelSize) {}

    bool SwitchesToConstantPixelSize() const { return _constantPixelSize; }
    // Switches every scaler now; returns how many there were.
    static int ApplyConstantPixelSize();

  protected:
    void OnCreate() override;

  private:
    bool _constantPixelSize;
};

}  // namespace UI
