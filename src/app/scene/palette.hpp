#pragma once

// The colours every screen shares, chosen so that each label reads against what lies under it:
// light text on the coloured controls and dark panels, dark text on the light fields and pages.

#include "engine/math.hpp"

namespace App::Palette {

inline constexpr Platform::Color Button{0.16f, 0.38f, 0.72f, 1};
inline constexpr Platform::Color Toggle{0.1f, 0.2f, 0.16f, 1};
inline constexpr Platform::Color Mark{0.3f, 0.9f, 0.4f, 1};
inline constexpr Platform::Color Field{0.97f, 0.97f, 0.94f, 1};
inline constexpr Platform::Color Page{0.95f, 0.95f, 0.9f, 1};
inline constexpr Platform::Color DarkText{0.1f, 0.1f, 0.12f, 1};
inline constexpr Platform::Color HintText{0.45f, 0.45f, 0.5f, 1};
inline constexpr Platform::Color LightText{1, 1, 1, 1};
inline constexpr Platform::Color Box{0.15f, 0.15f, 0.2f, 0.97f};
// The winner's colour: frames and titles of the end of a game.
inline constexpr Platform::Color Gold{0.85f, 0.62f, 0.12f, 1};
inline constexpr Platform::Color GoldText{1, 0.84f, 0.35f, 1};

}  // namespace App::Palette
