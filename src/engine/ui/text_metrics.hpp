#pragma once

#include <functional>
#include <string>

#include "engine/math.hpp"

namespace Platform {

class Engine;
class Text;

// The size a text takes when drawn, in canvas units, wrapped at a width. The window installs
// its font's measure; without one (headless) an estimate from the letter count stands in, so
// that layouts that follow their texts work the same way with and without a window.
class TextMetrics {
  public:
    // text, font size, bold, wrap width (units) -> width and height (units).
    using Measure = std::function<Vec2(const std::string&, int, bool, float)>;

    static void Install(Engine& engine, Measure measure);
    // In the current engine.
    static Vec2 Size(const std::string& text, int fontSize, bool bold, float wrapWidth);
    static Vec2 Size(const Text& text, float wrapWidth);
    // The estimate used without a font: average letter widths, whole words wrapped.
    static Vec2 Estimate(const std::string& text, int fontSize, float wrapWidth);

  private:
    Measure _measure;
};

}  // namespace Platform
