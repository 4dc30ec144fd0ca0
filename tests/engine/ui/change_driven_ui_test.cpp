/*
 * Changes one thing at a time in a small scene and checks that layouts and controls show it after
 * a single frame. This guards code that skips work while nothing has changed: a change it fails to
 * notice would leave a stale position or colour. Each table entry pairs a change with the expected
 * result and runs on a scene built from scratch, so no case depends on the one before. Layout
 * tests compare lower-left corners on screen, the others compare a button's state and tint.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// The layouts only place again after a change, and a placed row keeps still frames later:
// every kind of change must still show after the next frame.
class ChangeDrivenLayoutTest : public UiScene {
  public:
    using UiScene::Box;
    using UiScene::canvas;

    GameObject* holder = nullptr;
    GameObject* panel = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    // In row order at first. Cases that add or move a child adjust this list as well, because the
    // checks look at its front and back.
    std::vector<GameObject*> kids;

    // A 400 x 300 panel (lower-left corner at 100, 100) filling a holder, three 50 x 40
    // children in a row from the upper left.
    void SetUp() override {
        UiScene::SetUp();
        // Centred at (300, 250), so it spans 100 to 500 across and 100 to 400 up. The first child
        // then stands at left 100, bottom 400 - 40 = 360, and the others at 150 and 200.
        holder = Box("Holder", nullptr, {300, 250}, {400, 300}, false);
        panel = GameObject::Create("Panel", holder);
        panel->Transform().ResetRect();
        for (int i = 0; i < 3; ++i)
            kids.push_back(Box("C" + std::to_string(i), panel, {0, 0}, {50, 40}));
        row = panel->AddComponent<HorizontalLayoutGroup>();
        Frames(2);
    }

    // Left and bottom of a child on screen.
    std::vector<float> Corner(GameObject* o) {
        // Goes through the local rectangle's own corner and not the object's position, so the
        // result does not depend on where the pivot is.
        RectTransform& t = o->Transform();
        RectTransform::Rect r = t.LocalRect();
        Vec3 lowerLeft = t.LocalToWorld({r.x, r.y, 0});
        return {lowerLeft.x, lowerLeft.y};
    }
};

// A macro, so that a failure is reported at the line of the check. It calls the fixture's Corner
// and therefore works only inside its tests.
#define EXPECT_CORNER(o, l, b) \
    EXPECT_THAT(Corner(o), ElementsAre(FloatNear(l, 0.01f), FloatNear(b, 0.01f)))

TEST_F(ChangeDrivenLayoutTest, EveryKindOfChangeIsPlacedAfterTheNextFrame) {
    struct Case {
        const char* change;
        // The change gets the fixture as a parameter, so the lambdas in the table need no captures
        // and act on the scene rebuilt for their case.
        std::function<void(ChangeDrivenLayoutTest&)> make;
        // Where the first and the last child then stand (left, bottom on screen).
        float firstLeft, firstBottom, lastLeft, lastBottom;
    };
    const Case cases[] = {
        {"a child switched off", [](ChangeDrivenLayoutTest& t) { t.kids[1]->SetActive(false); },
         100, 360, 150, 360},
        {"a child added",
         [](ChangeDrivenLayoutTest& t) {
             // The fourth child follows three of 50: 100 + 150 = 250.
             t.kids.push_back(t.Box("C3", t.panel, {0, 0}, {50, 40}));
         },
         100, 360, 250, 360},
        {"a child removed", [](ChangeDrivenLayoutTest& t) { GameObject::Destroy(t.kids[1]); }, 100,
         360, 150, 360},
        {"a child moved away",
         [](ChangeDrivenLayoutTest& t) {
             // The child that left is replaced in the list by the second one, which is now first
             // in the row and has to close up to 100.
             t.kids[0]->SetParent(t.canvas);
             t.kids[0] = t.kids[1];
         },
         100, 360, 150, 360},
        {"the children reordered",
         [](ChangeDrivenLayoutTest& t) { t.kids[2]->SetAsFirstSibling(); }, 150, 360, 100, 360},
        {"a child resized",
         [](ChangeDrivenLayoutTest& t) {
             // The last child moves by the extra 30, from 200 to 230.
             t.kids[0]->Transform().SetSizeDelta({80, 40});
         },
         100, 360, 230, 360},
        {"a child's pivot moved",
         [](ChangeDrivenLayoutTest& t) {
             // The corners stay where they were: the layout has to set a new position to make up
             // for the moved pivot.
             t.kids[0]->Transform().SetPivot({0, 0});
         },
         100, 360, 200, 360},
        {"the panel's own rectangle changed",
         [](ChangeDrivenLayoutTest& t) {
             // The panel is stretched over its holder, so -100 makes it 200 high about the same
             // centre. Its top drops from 400 to 350 and the children's bottom to 310.
             t.panel->Transform().SetSizeDelta({0, -100});
         },
         100, 310, 200, 310},
        {"an ancestor resized",
         [](ChangeDrivenLayoutTest& t) {
             // The result is the same as in the case before, but nothing on the panel itself was
             // set; its size changes only through the holder.
             t.holder->Transform().SetSizeDelta({400, 200});
         },
         100, 310, 200, 310},
        {"the panel moved under another parent",
         [](ChangeDrivenLayoutTest& t) {
             GameObject* other = t.Box("Other", nullptr, {640, 360}, {200, 100}, false);
             // With false the panel keeps its local settings and fills the new parent, whose left
             // edge is 640 - 100 = 540 and top 360 + 50 = 410. The children's bottom is then 370.
             t.panel->SetParent(other, false);
         },
         540, 370, 640, 370},
        {"the spacing changed", [](ChangeDrivenLayoutTest& t) { t.row->SetSpacing(10); }, 100, 360,
         220, 360},
        {"the padding changed",
         [](ChangeDrivenLayoutTest& t) {
             // The first value moves the row 5 to the right and the third moves it 10 down, giving
             // 105 and 350.
             t.row->SetPadding({5, 0, 10, 0});
         },
         105, 350, 205, 350},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once, so each round takes that scene down
        // before building its own. The list must be cleared too, as SetUp only appends to it.
        TearDown();
        kids.clear();
        SetUp();
        // Confirms the starting position, so that a case cannot pass or fail because of a scene
        // that was wrong from the start.
        EXPECT_CORNER(kids.front(), 100, 360) << c.change;
        c.make(*this);
        Frame();
        EXPECT_CORNER(kids.front(), c.firstLeft, c.firstBottom) << c.change;
        EXPECT_CORNER(kids.back(), c.lastLeft, c.lastBottom) << c.change;
    }
}

TEST_F(ChangeDrivenLayoutTest, AChildPlacedByHandIsPutBackAfterTheFrame) {
    // Here the child's own position is what changes, while the row's settings and its list of
    // children stay the same.
    for (Vec3 elsewhere : {Vec3{640, 360, 0}, Vec3{0, 0, 0}}) {
        kids[1]->Transform().SetWorldPosition(elsewhere);
        Frame();
        EXPECT_CORNER(kids[1], 150, 360);
    }
    // Moving the anchors changes what the child's stored position is measured from, so the row has
    // to place it again even though nobody moved it.
    kids[1]->Transform().SetAnchorMin({0.5f, 0.5f});
    kids[1]->Transform().SetAnchorMax({0.5f, 0.5f});
    Frame();
    EXPECT_CORNER(kids[1], 150, 360);
}

TEST_F(ChangeDrivenLayoutTest, AGridFollowsItsCellSizeAndItsChildren) {
    GameObject* g = Box("Grid", nullptr, {640, 360}, {200, 200}, false);
    auto* grid = g->AddComponent<GridLayoutGroup>();
    // The grid spans 540 to 740 across and its top is at 460. Two 100-wide cells fill a row, so
    // the third starts the next one at left 540, bottom 460 - 100 = 360.
    grid->SetCellSize({100, 50});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(Box("G" + std::to_string(i), g, {0, 0}, {10, 10}));
    Frame();
    EXPECT_CORNER(cells[2], 540, 360);
    grid->SetCellSize({60, 50});
    Frame();
    // The third cell is now in the first row: 540 + 2 * 60 = 660, and 460 - 50 = 410.
    EXPECT_CORNER(cells[2], 660, 410) << "three 60-wide cells fit a row";
    cells[0]->SetActive(false);
    Frame();
    // A cell that is switched off takes no place, so the third moves into the second position, 540
    // + 60 = 600.
    EXPECT_CORNER(cells[2], 600, 410);
}

// The state of a control follows canvas groups above it; the control looks again only when a
// group, the components or its ancestors changed.
class ChangeDrivenSelectableTest : public UiScene {
  public:
    using UiScene::Box;
    using UiScene::canvas;

    Button* button = nullptr;
    GameObject* group = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        group = Box("Group", nullptr, {300, 300}, {200, 200}, false);
        button = Box("Button", group, {300, 300})->AddComponent<Button>();
        // Lets the button settle in its normal state before a case touches anything.
        Frame();
    }
};

TEST_F(ChangeDrivenSelectableTest, AGroupAboveDisablesAndEnablesTheControl) {
    struct Case {
        const char* change;
        // The first step must leave the control disabled, the second must bring it back, each
        // within one frame.
        std::function<void(ChangeDrivenSelectableTest&)> off, on;
    };
    const Case cases[] = {
        {"the group's switch",
         [](ChangeDrivenSelectableTest& t) {
             t.group->AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         [](ChangeDrivenSelectableTest& t) {
             t.group->GetComponent<CanvasGroup>()->SetInteractable(true);
         }},
        {"the group added and destroyed",
         [](ChangeDrivenSelectableTest& t) {
             t.group->AddComponent<CanvasGroup>();
             t.group->GetComponent<CanvasGroup>()->SetInteractable(false);
         },
         [](ChangeDrivenSelectableTest& t) {
             // Only the component is destroyed, not its object, so the button stays where it is
             // and loses the group that blocked it.
             GameObject::Destroy(t.group->GetComponent<CanvasGroup>());
         }},
        {"the group disabled",
         [](ChangeDrivenSelectableTest& t) {
             t.group->AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         [](ChangeDrivenSelectableTest& t) {
             // The group still says it is not interactable, but a disabled component no longer
             // counts.
             t.group->GetComponent<CanvasGroup>()->SetEnabled(false);
         }},
        {"the control moved under a closed group and back",
         [](ChangeDrivenSelectableTest& t) {
             GameObject* closed = t.Box("Closed", nullptr, {600, 300}, {100, 100}, false);
             closed->AddComponent<CanvasGroup>()->SetInteractable(false);
             // No group changes its settings here. The button has to notice that it has other
             // ancestors.
             t.button->Owner().SetParent(closed);
         },
         [](ChangeDrivenSelectableTest& t) { t.button->Owner().SetParent(t.group); }},
        {"an ancestor moved under a closed group and back",
         [](ChangeDrivenSelectableTest& t) {
             GameObject* closed = t.Box("Closed", nullptr, {600, 300}, {100, 100}, false);
             closed->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The button's direct parent stays the same and the move happens one level higher, so
             // watching only the parent would miss it.
             t.group->SetParent(closed);
         },
         [](ChangeDrivenSelectableTest& t) { t.group->SetParent(t.canvas); }},
        {"a group that ignores its parents",
         [](ChangeDrivenSelectableTest& t) {
             t.group->AddComponent<CanvasGroup>()->SetInteractable(false);
             auto* inner = t.button->Owner().AddComponent<CanvasGroup>();
             // Switched on and off again before a frame runs: the final value counts, and the
             // closed group above still applies.
             inner->SetIgnoreParentGroups(true);
             inner->SetIgnoreParentGroups(false);
         },
         [](ChangeDrivenSelectableTest& t) {
             // The inner group is interactable itself and now cuts off the closed one above, so
             // the button is enabled although that group never opened.
             t.button->Owner().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         }},
    };
    for (const Case& c : cases) {
        // Each case adds its own groups, so the scene is rebuilt to keep those of the previous
        // case out.
        TearDown();
        SetUp();
        ASSERT_EQ(button->CurrentState(), Selectable::State::Normal) << c.change;
        c.off(*this);
        Frame();
        EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled) << c.change;
        // The state alone could be right while the picture lags behind, so the colour drawn is
        // compared too. It has to be there in full after one frame.
        EXPECT_EQ(button->TargetGraphic()->Tint(), button->Colors().disabled) << c.change;
        c.on(*this);
        Frame();
        EXPECT_EQ(button->CurrentState(), Selectable::State::Normal) << c.change;
        EXPECT_EQ(button->TargetGraphic()->Tint(), button->Colors().normal) << c.change;
    }
}

}  // namespace
}  // namespace Platform::Testing
