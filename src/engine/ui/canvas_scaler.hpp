#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace Platform {

// Decides how many screen pixels one unit of its root canvas takes.
// ScaleWithScreenSize: the reference resolution fits the screen, matching width (0), height (1)
// or a blend between them, or (Expand) the larger factor that still shows the whole reference
// area, so that a screen of another aspect adds room on one axis and cuts nothing off.
// ConstantPixelSize: a fixed factor whatever the screen.
class CanvasScaler : public Component {
  public:
    enum class Mode { ScaleWithScreenSize, ConstantPixelSize };
    enum class Match { WidthOrHeight, Expand };

    Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 size) { _reference = size; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = Clamp01(match); }
    Match ScreenMatch() const { return _screenMatch; }
    void SetScreenMatch(Match match) { _screenMatch = match; }
    float ConstantScaleFactor() const { return _constantFactor; }
    void SetConstantScaleFactor(float factor) { _constantFactor = factor; }

    float ScaleFactorFor(Vec2 screen) const;

  private:
    Mode _mode = Mode::ScaleWithScreenSize;
    Vec2 _reference{1280, 720};
    float _match = 0.5f;
    Match _screenMatch = Match::WidthOrHeight;
    float _constantFactor = 1;
};

}  // namespace Platform
