/*
 * Checks where the horizontal, vertical and grid layout groups put the children of one panel. Each
 * test builds the panel, adds a group to it, sets it up and compares the children's rectangles in
 * screen units. The layout is brought up to date either by a frame or by SetDirty, after which the
 * new rectangles can be read without one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace Platform::Testing {
namespace {

class LayoutGroupTest : public UiScene {
  protected:
    GameObject* panel = nullptr;
    std::vector<GameObject*> kids;

    // A 400 x 300 panel whose lower-left corner is at (100, 100) on screen.
    void MakePanel(int children, Vec2 childSize) {
        // Box takes a centre and a size, so the panel spans 100..500 by 100..400.
        panel = Box("Panel", nullptr, {300, 250}, {400, 300});
        for (int i = 0; i < children; ++i) {
            // The children all start at the same place, so the positions checked later come from
            // the group.
            kids.push_back(Box("C" + std::to_string(i), panel, {0, 0}, childSize));
        }
    }
    // A child's rectangle on screen: left, bottom, width, height.
    std::vector<float> ScreenRect(GameObject* o) {
        // Two opposite corners are mapped to the screen and subtracted, which gives the size as
        // seen there. This holds for boxes that are not rotated.
        RectTransform& t = o->Transform();
        RectTransform::Rect r = t.LocalRect();
        Vec3 lowerLeft = t.LocalToWorld({r.x, r.y, 0});
        Vec3 upperRight = t.LocalToWorld({r.x + r.width, r.y + r.height, 0});
        return {lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y};
    }
};

using ::testing::ElementsAre;
using ::testing::FloatNear;

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_RECT(o, l, b, w, h)                                                   \
    EXPECT_THAT(ScreenRect(o), ElementsAre(FloatNear(l, 0.01f), FloatNear(b, 0.01f), \
                                           FloatNear(w, 0.01f), FloatNear(h, 0.01f)))

TEST_F(LayoutGroupTest, HorizontalPlacesChildrenLeftToRightAfterTheFrame) {
    MakePanel(3, {50, 40});
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    // Left 10 and top 20: the first child starts at 100 + 10 = 110 and its bottom is 400 - 20 - 40
    // = 340. Each next one is 50 + 5 further right.
    row->SetPadding({10, 0, 20, 0});
    row->SetSpacing(5);
    Frame();
    EXPECT_RECT(kids[0], 110, 340, 50, 40);
    EXPECT_RECT(kids[1], 165, 340, 50, 40);
    EXPECT_RECT(kids[2], 220, 340, 50, 40);

    // An inactive child leaves no gap; alignment moves the whole row.
    kids[1]->SetActive(false);
    // The two active children take 50 + 5 + 50 = 105. The top padding still counts: (280 - 40) / 2
    // = 120 above the bottom edge gives 220.
    row->SetChildAlignment(Alignment::MiddleRight);
    row->SetDirty();
    EXPECT_RECT(kids[0], 500 - 105, 220, 50, 40);
    EXPECT_RECT(kids[2], 500 - 50, 220, 50, 40);
}

TEST_F(LayoutGroupTest, HorizontalControllingChildSizeSharesTheWidth) {
    MakePanel(2, {50, 40});
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(20);
    // The spacing comes off first: (400 - 20) / 2 = 190 each. The height is not shared, so both
    // get the full 300.
    row->SetControlChildSize(true, true);
    row->SetDirty();
    EXPECT_RECT(kids[0], 100, 100, 190, 300);
    EXPECT_RECT(kids[1], 310, 100, 190, 300);
}

TEST_F(LayoutGroupTest, VerticalStacksTopDownWithCentredChildren) {
    MakePanel(2, {100, 50});
    auto* column = panel->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10);
    // Centred across: 300 - 100 / 2 = 250. The second bottom is 350 - 10 - 50 = 290.
    column->SetChildAlignment(Alignment::UpperCenter);
    column->SetDirty();
    EXPECT_RECT(kids[0], 250, 350, 100, 50);
    EXPECT_RECT(kids[1], 250, 290, 100, 50);
}

TEST_F(LayoutGroupTest, GridWrapsRowsToTheWidth) {
    MakePanel(5, {10, 10});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    // The cell size replaces the children's own 10 x 10.
    grid->SetCellSize({120, 60});
    grid->SetSpacing({10, 5});
    grid->SetDirty();
    EXPECT_EQ(grid->ColumnCount(), 3);  // 3 * 120 + 2 * 10 fits 400, 4 do not
    EXPECT_RECT(kids[0], 100, 340, 120, 60);
    EXPECT_RECT(kids[2], 360, 340, 120, 60);
    EXPECT_RECT(kids[3], 100, 275, 120, 60);

    // With two columns the fifth child opens the third row: 400 - 3 * 60 - 2 * 5 = 210.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    grid->SetDirty();
    EXPECT_RECT(kids[4], 100, 210, 120, 60);
}

}  // namespace
}  // namespace Platform::Testing
