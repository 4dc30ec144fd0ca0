// The one look's buttons tell their states apart: lit under the pointer, clearly darker while
// pressed, and faded with their label when they cannot be used.

#include <gtest/gtest.h>

#include "engine/input/event_system.hpp"
#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace {

using Platform::Color;

// The mean of the three channels, so (0.6, 0.4, 0.2) gives 0.4. Alpha is left out, which is why
// fading is checked separately.
float Brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

class StyledButtonTest : public Platform::Testing::UiScene {};

TEST_F(StyledButtonTest, EachStateShowsOnThePictureAndTheLabel) {
    Platform::GameObject* object = Box("Button", nullptr, {300, 300}, {200, 60});
    auto* image = object->GetComponent<Platform::Image>();
    UI::Style::Round(*image, UI::Style::Button);
    auto* button = object->AddComponent<UI::StyledButton>();
    auto* label =
        Box("Label", object, {300, 300}, {200, 60}, false)->AddComponent<Platform::Text>();
    label->SetColor(UI::Style::LightText);
    // The label covers the same area as the button, so it must not catch the pointer meant for the
    // picture beneath.
    label->SetRaycastTarget(false);
    Frame();
    // The later states are compared with this colour, not with fixed values, so a change of
    // palette does not break the test.
    const Color normal = image->EffectiveColor();

    Platform::Input::InjectPointerMove(300, 300);
    Frame();
    EXPECT_GT(Brightness(image->EffectiveColor()), Brightness(normal)) << "lit under the pointer";

    Platform::Input::InjectPointerDown(300, 300);
    Frame();
    EXPECT_LT(Brightness(image->EffectiveColor()), 0.75f * Brightness(normal)) << "pressed";

    Platform::Input::InjectPointerUp(300, 300);
    // Moved well outside the 200 by 60 button, because a release alone would leave the pointer
    // over it and the button lit.
    Platform::Input::InjectPointerMove(800, 600);
    Frame();
    EXPECT_EQ(image->EffectiveColor(), normal);
    EXPECT_EQ(label->EffectiveColor().a, 1);

    button->SetInteractable(false);
    // No frame runs after the switch, so the new colours must apply at once.
    EXPECT_LT(image->EffectiveColor().a, 0.7f) << "disabled";
    EXPECT_LT(Brightness(image->EffectiveColor()), Brightness(normal));
    EXPECT_LT(label->EffectiveColor().a, 0.5f) << "its label faded with it";

    button->SetInteractable(true);
    // Exact equality shows that the tints do not pile up: each state starts again from the base
    // colour.
    EXPECT_EQ(image->EffectiveColor(), normal);
    EXPECT_EQ(label->EffectiveColor().a, 1);
}

}  // namespace
