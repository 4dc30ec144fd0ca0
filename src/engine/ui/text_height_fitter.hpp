#pragma once

#include <string>

#include "engine/component.hpp"

namespace Platform {

// Keeps its object's height at the height of the Text on it, wrapped at the object's width,
// plus a margin below, so that a long text can be the content of a ScrollRect. Anchor the
// object with equal vertical anchors; the pivot decides which edge stays put.
class TextHeightFitter : public Component, public AfterFrameHandler {
  public:
    float BottomMargin() const { return _bottomMargin; }
    void SetBottomMargin(float units) { _bottomMargin = units; }

    // Measures again now if the text, its size or the width changed.
    void Fit();

  protected:
    void OnActivate() override { Fit(); }
    void OnAfterFrame() override { Fit(); }

  private:
    float _bottomMargin = 0;
    // What the last fit measured, so that an unchanged text is not measured every frame.
    std::string _text;
    int _fontSize = 0;
    float _width = -1;
};

}  // namespace Platform
