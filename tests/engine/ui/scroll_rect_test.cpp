/*
 * Scrolls a tall content through a smaller viewport by position, by wheel and by dragging, and
 * reads the result as the content's vertical offset. That offset runs from 0 at the top to 600 -
 * 200 = 400 at the bottom, while the normalized position runs the other way, from 1 down to 0.
 */
#include "engine/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/mask.hpp"

namespace Platform::Testing {
namespace {

// A 300 x 200 viewport at (500..800, 300..500) over content 300 x 600, top edges aligned.
class ScrollRectTest : public UiScene {
  protected:
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        GameObject* viewport = Box("Viewport", nullptr, {650, 400}, {300, 200});
        viewport->AddComponent<Mask>();
        scroll = viewport->AddComponent<ScrollRect>();
        content = GameObject::Create("Content", viewport);
        RectTransform& t = content->Transform();
        // Anchored along the viewport's whole top edge, so a width delta of 0 means the full 300.
        // With the pivot at the top as well, position 0 lines up the top edges and a positive y
        // moves the content up.
        t.SetAnchorMin({0, 1});
        t.SetAnchorMax({1, 1});
        t.SetPivot({0.5f, 1});
        t.SetSizeDelta({0, 600});
        t.SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
    }
    float Offset() const { return content->Transform().AnchoredPosition().y; }
};

TEST_F(ScrollRectTest, StartsAtTheTopAndMapsPositionsToOffsets) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 400);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Offset(), 200);
    // Out of range, so it is clamped to 1, the top.
    scroll->SetVerticalNormalizedPosition(3);
    EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, WheelScrollsAndStopsAtTheEdges) {
    scroll->SetScrollSensitivity(50);
    Input::InjectPointerMove(650, 400);
    // Three steps of 50 give 150.
    Input::InjectWheel(0, -3);  // towards the user: further down the list
    Frame();
    EXPECT_FLOAT_EQ(Offset(), 150);
    // These add up within one frame: 150 + 5 * 150 = 900, held at 400.
    for (int i = 0; i < 5; ++i)
        Input::InjectWheel(0, -3);
    Frame();
    EXPECT_FLOAT_EQ(Offset(), 400);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    Input::InjectWheel(0, 100);
    Frame();
    EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    // Dragging up by 150 pulls the content up by as much.
    Input::InjectDrag({650, 320}, {650, 470}, 3);
    Frames(5);
    EXPECT_FLOAT_EQ(Offset(), 150);
    // Only on enabled axes, and never past the bottom.
    Input::InjectDrag({600, 320}, {750, 490}, 3);
    Frames(5);
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(Offset(), 320);
}

}  // namespace
}  // namespace Platform::Testing
