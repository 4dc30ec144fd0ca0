#pragma once

// The one look of every screen: its colours, its type sizes and the rounded shape of panels and
// buttons. Light text lies on the coloured controls and dark panels, dark text on the light
// fields and pages, so that every label reads against what is under it.

#include <memory>

#include "engine/math.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"

namespace UI::Style {

using Platform::Color;

// Surfaces.
inline constexpr Color Felt{0.05f, 0.3f, 0.15f, 1};
inline constexpr Color Panel{0.12f, 0.16f, 0.21f, 0.97f};
// The boxes of the seats: dark green, so that the table shows through at their edges.
inline constexpr Color SeatPanel{0.04f, 0.13f, 0.08f, 0.92f};
inline constexpr Color Page{0.95f, 0.95f, 0.9f, 1};
inline constexpr Color Field{0.97f, 0.97f, 0.94f, 1};
inline constexpr Color Card{0.99f, 0.98f, 0.95f, 1};
// Behind a dialog: the screen under it dimmed.
inline constexpr Color Shade{0, 0, 0, 0.55f};
// Over the table: the felt darkened, still seen.
inline constexpr Color Veil{0, 0, 0, 0.35f};
inline constexpr Color Badge{0.08f, 0.1f, 0.12f, 0.88f};
inline constexpr Color Clear{0, 0, 0, 0};
// Round a chosen picture: strong, and faint on the others.
inline constexpr Color Frame{1, 1, 1, 0.85f};
inline constexpr Color FaintFrame{1, 1, 1, 0.15f};

// Controls.
inline constexpr Color Button{0.16f, 0.38f, 0.72f, 1};
// A switch that is on: the button's blue, lit.
inline constexpr Color ButtonOn{0.2f, 0.55f, 0.95f, 1};
inline constexpr Color Toggle{0.1f, 0.2f, 0.16f, 1};
inline constexpr Color Mark{0.3f, 0.9f, 0.4f, 1};
// The dialogs' own buttons and spinners, and the lobby's main choice.
inline constexpr Color Accent{0.95f, 0.75f, 0.2f, 1};
inline constexpr Color Danger{0.6f, 0.1f, 0.1f, 1};

// Text.
inline constexpr Color DarkText{0.1f, 0.1f, 0.12f, 1};
inline constexpr Color HintText{0.45f, 0.45f, 0.5f, 1};
inline constexpr Color LightText{1, 1, 1, 1};
inline constexpr Color MutedText{0.78f, 0.82f, 0.86f, 1};

// The table's marks.
// The winner's colour: frames and titles of the end of a game.
inline constexpr Color Gold{0.85f, 0.62f, 0.12f, 1};
inline constexpr Color GoldText{1, 0.84f, 0.35f, 1};
// The rows of a result table: the winners' lit in gold, the others barely set off.
inline constexpr Color WinnerRow{0.85f, 0.62f, 0.12f, 0.35f};
inline constexpr Color Row{1, 1, 1, 0.06f};
inline constexpr Color RedSuit{0.78f, 0.05f, 0.1f, 1};
inline constexpr Color BlackSuit{0.08f, 0.08f, 0.1f, 1};
inline constexpr Color TurnMark{0, 0.85f, 0.9f, 1};
// Amber: it reads on the green table and beside the white cards.
inline constexpr Color TimerRing{1, 0.76f, 0.16f, 1};

// The type scale, in reference-canvas units.
inline constexpr int Fine = 13;
inline constexpr int Caption = 18;
inline constexpr int Small = 20;
inline constexpr int Label = 22;
inline constexpr int Body = 24;
inline constexpr int Heading = 30;
inline constexpr int Title = 34;
inline constexpr int Display = 48;

// Panels and buttons: a white rounded rectangle, tinted, its corners kept at any size.
inline constexpr const char* RoundedPicture = "rounded";
inline constexpr float Corner = 12;

// Gives an image the rounded shape, in `color`.
inline void Round(Platform::Image& image, Color color, float corner = Corner) {
    image.SetSprite(std::make_shared<Platform::Sprite>(Platform::Sprite{RoundedPicture, {}, {}}));
    image.SetSliced(corner, 0.25f);
    image.SetColor(color);
}

// How a control shows its states: lit under the pointer, clearly darker while pressed, grey and
// faded when it cannot be used.
inline Platform::Selectable::ColorBlock ControlStates() {
    Platform::Selectable::ColorBlock states;
    states.normal = {1, 1, 1, 1};
    states.highlighted = {1.15f, 1.15f, 1.15f, 1};
    states.pressed = {0.62f, 0.62f, 0.66f, 1};
    states.disabled = {0.55f, 0.55f, 0.58f, 0.6f};
    return states;
}

}  // namespace UI::Style
