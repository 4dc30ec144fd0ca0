/*
 * Covers buttons, canvas groups, the canvas scaler and the dropdown in a small UI scene. Pointer
 * input is injected and handled in the next frame, while setters such as SetInteractable, SetAlpha
 * or SetValue show their effect at once. The dropdown tests have a fixture of their own, which
 * builds a dropdown with a caption and three options and records each value it reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/display.hpp"
#include "engine/input/event_system.hpp"
#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the scene; it gives these tests their own suite name.
class WidgetsTest : public UiScene {};

TEST_F(WidgetsTest, ButtonTintsItsGraphicByPointerState) {
    GameObject* o = Box("Button", nullptr, {300, 300});
    auto* button = o->AddComponent<Button>();
    // The button tints the Image that Box put on the same object.
    Graphic* g = o->GetComponent<Image>();
    const auto& colors = button->Colors();
    EXPECT_EQ(g->Tint(), colors.normal);

    Input::InjectPointerMove(300, 300);
    Frame();
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
    EXPECT_EQ(g->Tint(), colors.highlighted);

    Input::InjectPointerDown(300, 300);
    Frame();
    EXPECT_EQ(g->Tint(), colors.pressed);

    // Release and leaving fall into one frame, and the state ends at normal, not highlighted.
    Input::InjectPointerUp(300, 300);
    Input::InjectPointerMove(800, 600);
    Frame();
    EXPECT_EQ(g->Tint(), colors.normal);

    // No frame is needed: the tint changes inside the call.
    button->SetInteractable(false);
    EXPECT_EQ(g->Tint(), colors.disabled);
}

// A button that recolours its label instead when disabled, as the material-style buttons do.
class LabelButton : public Button {
  public:
    Text* label = nullptr;
    // Every state in the order it was entered, including those before the label was set.
    std::vector<State> seen;

  protected:
    void DoStateTransition(State state) override {
        seen.push_back(state);
        // The label is assigned after AddComponent, so a transition may come while it is still
        // null.
        if (label)
            label->SetColor(state == State::Disabled ? Color{0.5f, 0.5f, 0.5f, 1} : Color{});
        // Without the base call the Image keeps the tint of the state before.
        if (state != State::Disabled)
            Button::DoStateTransition(state);
    }
};

TEST_F(WidgetsTest, DerivedButtonOverridesTheTransition) {
    GameObject* o = Box("Button", nullptr, {300, 300});
    auto* button = o->AddComponent<LabelButton>();
    button->label = Box("Label", o, {300, 300}, {80, 30}, false)->AddComponent<Text>();
    button->SetInteractable(false);
    EXPECT_EQ(button->label->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(o->GetComponent<Image>()->Tint(), button->Colors().normal);  // untouched
    button->SetInteractable(true);
    EXPECT_EQ(button->label->GetColor(), Color{});
    // Enabling goes through the override too, and from there to the base class.
    EXPECT_EQ(button->seen.back(), Selectable::State::Normal);
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* outer = Box("Outer", nullptr, {300, 300});
    GameObject* inner = Box("Inner", outer, {300, 300});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = inner->GetComponent<Image>();
    image->SetColor({1, 1, 1, 0.8f});
    // 0.8 of its own times 0.5 and 0.5 from the two groups.
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.2f);
    // Now the outer group no longer counts: 0.8 * 0.5 = 0.4.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.4f);
}

TEST_F(WidgetsTest, CanvasScalerFitsTheReferenceToTheScreen) {
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The reference is 1280 x 720. On 2560 x 720 the width ratio is 2 and the height ratio 1:
    // match 0 takes the width, 1 the height. Halfway gives their geometric mean, the square root
    // of 2, not 1.5.
    for (Case c : {Case{{1280, 720}, 0.5f, 1}, Case{{2560, 1440}, 0.5f, 2}, Case{{2560, 720}, 0, 2},
                   Case{{2560, 720}, 1, 1}, Case{{2560, 720}, 0.5f, 1.41421f}}) {
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.factor, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // Expand: the whole reference shows on a screen of any aspect, the rest is extra room.
    scaler->SetScreenMatch(CanvasScaler::Match::Expand);
    // The smaller ratio wins: 800 / 1280 = 0.625 against 600 / 720 = 0.833. The match value is not
    // used in this loop.
    for (Case c : {Case{{1920, 1080}, 0, 1.5f}, Case{{800, 600}, 0, 0.625f},
                   Case{{1024, 768}, 0, 0.8f}, Case{{2560, 720}, 0, 1}}) {
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.factor, 1e-4)
            << c.screen.x << "x" << c.screen.y;
    }
    scaler->SetScreenMatch(CanvasScaler::Match::WidthOrHeight);
    scaler->SetMode(CanvasScaler::Mode::ConstantPixelSize);
    scaler->SetConstantScaleFactor(1.5f);
    // The screen size no longer matters; fitted to the reference this would be 2.
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({2560, 1440}), 1.5f);

    // At a factor of 1.5 the canvas measures 1920 / 1.5 by 1080 / 1.5 in its own units.
    Display::SetSize(1920, 1080);
    Frame();
    RectTransform::Rect r = canvas->Transform().LocalRect();
    EXPECT_FLOAT_EQ(r.width, 1280);
    EXPECT_FLOAT_EQ(r.height, 720);
}

class DropdownTest : public UiScene {
  protected:
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> values;

    void SetUp() override {
        UiScene::SetUp();
        // 200 x 40 at (540..740, 580..620); items of 40 hang below it.
        GameObject* o = Box("Language", nullptr, {640, 600}, {200, 40});
        dropdown = o->AddComponent<Dropdown>();
        caption = Box("Caption", o, {640, 600}, {180, 30}, false)->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        dropdown->SetOptions({"English", "Slovenščina", "Română"});
        dropdown->OnValueChanged().Subscribe([this](int v) { values.push_back(v); });
    }
    void Tap(float x, float y) {
        Input::InjectClick(x, y);
        Frame();
    }
};

TEST_F(DropdownTest, TapOpensTheListAndTappingAnItemChoosesIt) {
    // The first option is chosen from the start, without an event.
    EXPECT_EQ(caption->GetText(), "English");
    Tap(640, 600);
    ASSERT_TRUE(dropdown->IsExpanded());
    // One child for each option.
    EXPECT_EQ(dropdown->List()->ChildCount(), 3u);

    // The list starts at 580, so the second item spans 500..540 and its middle is 520.
    Tap(640, 580 - 40 - 20);  // the middle of the second item
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Slovenščina");
    EXPECT_THAT(values, ElementsAre(1));
}

TEST_F(DropdownTest, TapOutsideTheOpenListClosesItWithoutChoosing) {
    // Stands under the second tap, to show whether that tap gets through.
    auto* behind = Box("Behind", nullptr, {100, 100})->AddComponent<Button>();
    int clicks = 0;
    behind->OnClick().Subscribe([&] { ++clicks; });
    Tap(640, 600);
    Tap(100, 100);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);  // the blocker took the tap
    EXPECT_THAT(values, ::testing::IsEmpty());
}

TEST_F(DropdownTest, ValueIsClampedToTheOptions) {
    // The last index is 2, and the event carries the clamped value, not 7.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValueWithoutNotify(0);
    // Clamped to 0, which is already the value, so no event follows.
    dropdown->SetValue(-3);
    EXPECT_THAT(values, ElementsAre(2));
    EXPECT_EQ(caption->GetText(), "English");
}

}  // namespace
}  // namespace Platform::Testing
