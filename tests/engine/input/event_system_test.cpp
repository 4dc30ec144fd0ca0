/*
 * Checks how injected pointer and key input turns into hits, clicks, drags and key states. Input
 * calls only queue events; a test sees their effect after Frame or Frames has run the engine. Most
 * tests place boxes by screen point, attach a Button counter or a recorder that logs events in
 * order, inject input, and compare the outcome. Others ask EventSystem directly through Raycast or
 * RaycastAll, with no input at all. Boxes are 100 x 100 unless a size is given, and a later box
 * lies above an earlier one, which decides who is hit where they overlap.
 */
#include "engine/input/event_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/display.hpp"
#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;

// Adds nothing to UiScene but gives these tests a suite name of their own.
class EventSystemTest : public UiScene {};

TEST_F(EventSystemTest, ClickOnButtonRaisesOnClickOnceAndOnlyNextFrame) {
    // Covers x from 250 to 350 and y from 150 to 250, so the later click at x = 500 misses it.
    auto* button = Box("Button", nullptr, {300, 200})->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });

    Input::InjectClick(300, 200);
    EXPECT_EQ(clicks, 0);  // queued until the next frame
    Frame();
    EXPECT_EQ(clicks, 1);
    // A second frame without new input shows that the click was taken off the queue and isn't
    // raised again.
    Frame();
    EXPECT_EQ(clicks, 1);

    Input::InjectClick(500, 200);  // beside it
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressOnButtonReleasedElsewhereIsNoClick) {
    auto* button = Box("Button", nullptr, {300, 200})->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Input::InjectPointerDown(300, 200);
    // Down and up are handled in the same frame, but the release point lies outside the button, so
    // the press has no matching release there.
    Input::InjectPointerUp(700, 500);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ClickOnChildLabelBubblesToButton) {
    GameObject* b = Box("Button", nullptr, {300, 200}, {200, 80});
    auto* button = b->AddComponent<Button>();
    // Lies wholly inside the button and has a Text but no Image. The subscription is on the
    // parent, so the click has to reach the Button from here.
    Box("Label", b, {300, 200}, {150, 40}, false)->AddComponent<Text>()->SetText("Play");
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Input::InjectClick(300, 200);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DropOnTargetComesBeforeEndOfDrag) {
    std::vector<std::string> log;
    Record(Box("Board", nullptr, {900, 400}, {300, 300}), log);
    // The recorder moves the card along with the pointer, so at release the card would cover the
    // board. Hiding it from hit tests during the drag lets the drop find the board.
    Record(Box("Card", nullptr, {200, 200}), log)->hideWhileDragged = true;

    Input::InjectDrag({200, 200}, {900, 400}, 3);
    // One frame for the press, three for the steps and one for the release. The first step logs
    // both begin and drag.
    Frames(5);

    EXPECT_THAT(log, ElementsAre("Card:down", "Card:begin", "Card:drag", "Card:drag", "Card:drag",
                                 "Card:up", "Board:drop", "Card:end"));
}

TEST_F(EventSystemTest, DragTakesOneFramePerStep) {
    std::vector<std::string> log;
    Record(Box("Card", nullptr, {200, 200}), log);
    // Takes six frames in all: the press, four steps, and the release.
    Input::InjectDrag({200, 200}, {600, 200}, 4);
    Frame();
    EXPECT_THAT(log, ElementsAre("Card:down"));
    Frames(4);
    // Only the last entry is compared, as the point here is the timing and not the full sequence.
    EXPECT_EQ(log.back(), "Card:drag");
    Frame();
    EXPECT_EQ(log.back(), "Card:end");
}

TEST_F(EventSystemTest, DragReleasedOverNothingEndsWithoutDropOrClick) {
    std::vector<std::string> log;
    Record(Box("Board", nullptr, {900, 400}, {300, 300}), log);
    Record(Box("Card", nullptr, {200, 200}), log)->hideWhileDragged = true;

    // The board spans x 750 to 1050 and y 250 to 550, so the release point is outside it. The card
    // itself is hidden from hits by then, which leaves nothing to drop on.
    Input::InjectDrag({200, 200}, {500, 650}, 2);
    Frames(4);

    EXPECT_THAT(log, ElementsAre("Card:down", "Card:begin", "Card:drag", "Card:drag", "Card:up",
                                 "Card:end"));
}

TEST_F(EventSystemTest, DragBroughtBackToItsStartIsNoClick) {
    std::vector<std::string> log;
    Record(Box("Card", nullptr, {200, 200}), log)->hideWhileDragged = true;
    Input::InjectPointerDown(200, 200);
    Input::InjectPointerMove(400, 200);
    Input::InjectPointerMove(200, 200);
    // The pointer is back where it was pressed, so the distance at release is zero. The drag that
    // began at x = 400 must still rule out a click.
    Input::InjectPointerUp(200, 200);
    // All four events are handled in this one frame and in order; the two moves are not merged,
    // hence two drag entries.
    Frame();
    EXPECT_THAT(log, ElementsAre("Card:down", "Card:begin", "Card:drag", "Card:drag", "Card:up",
                                 "Card:end"));
}

TEST_F(EventSystemTest, MovementBelowThresholdIsStillAClick) {
    std::vector<std::string> log;
    Record(Box("Card", nullptr, {200, 200}), log);
    Input::InjectPointerDown(200, 200);
    // Moves by 5 and 3 pixels, about 5.8 in total, which is too little to start a drag. No begin
    // or drag may be logged, and the release still counts as a click.
    Input::InjectPointerMove(205, 203);
    Input::InjectPointerUp(205, 203);
    Frame();
    EXPECT_THAT(log, ElementsAre("Card:down", "Card:up", "Card:click"));
}

TEST_F(EventSystemTest, HitTestSkipsObjectsWithHitTestOffAndFindsWhatLiesUnder) {
    std::vector<std::string> log;
    Record(Box("Under", nullptr, {400, 400}), log);
    GameObject* over = Box("Over", nullptr, {400, 400});
    Record(over, log);
    // Over is on top and has handlers, but without this flag it is passed over, and the box below
    // gets the whole click.
    over->GetComponent<Image>()->SetRaycastTarget(false);

    Input::InjectClick(400, 400);
    Frame();
    EXPECT_THAT(log, ElementsAre("Under:down", "Under:up", "Under:click"));
}

TEST_F(EventSystemTest, ObjectsWithoutGraphicAreNotHit) {
    std::vector<std::string> log;
    Record(Box("Under", nullptr, {400, 400}), log);
    // Has a size and handlers but no Image, and so nothing that a hit test can find.
    Record(Box("Empty", nullptr, {400, 400}, {100, 100}, false), log);
    Input::InjectClick(400, 400);
    Frame();
    EXPECT_THAT(log, ElementsAre("Under:down", "Under:up", "Under:click"));
}

TEST_F(EventSystemTest, TopMostFirstOrder) {
    // Later siblings above earlier ones, children above their parent, deeper nesting above.
    GameObject* a = Box("A", nullptr, {640, 360});
    GameObject* aChild = Box("AChild", a, {640, 360});
    GameObject* b = Box("B", nullptr, {640, 360});
    GameObject* bChild = Box("BChild", b, {640, 360});
    GameObject* bGrandChild = Box("BGrandChild", bChild, {640, 360});

    auto& events = EventSystem::Current();
    // This is the reverse of a walk through the tree that visits parents before children: a,
    // aChild, b, bChild, bGrandChild.
    EXPECT_THAT(events.RaycastAll({640, 360}), ElementsAre(bGrandChild, bChild, b, aChild, a));

    // b takes its whole subtree with it, so all three of its objects now come after those of a.
    b->SetSiblingIndex(0);
    EXPECT_THAT(events.RaycastAll({640, 360}), ElementsAre(aChild, a, bGrandChild, bChild, b));

    // Takes bGrandChild out of the result as well, since it is no longer active in the hierarchy.
    bChild->SetActive(false);
    EXPECT_THAT(events.RaycastAll({640, 360}), ElementsAre(aChild, a, b));
}

TEST_F(EventSystemTest, CanvasesAreHitBySortingOrder) {
    GameObject* low = Box("Low", nullptr, {640, 360});
    // A second root beside the fixture's canvas. Box sets world positions, so High still lands on
    // the same screen point as Low.
    GameObject* overlay = GameObject::Create("Overlay");
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    GameObject* high = Box("High", overlay, {640, 360});

    auto& events = EventSystem::Current();
    EXPECT_EQ(events.Raycast({640, 360}), high);  // equal orders: the later canvas on top
    // Puts the overlay below the fixture's canvas, whose order is left at its default, although
    // the overlay was created later.
    overlayCanvas->SetSortingOrder(-1);
    EXPECT_EQ(events.Raycast({640, 360}), low);
    overlayCanvas->SetSortingOrder(5);
    EXPECT_EQ(events.Raycast({640, 360}), high);
}

TEST_F(EventSystemTest, CanvasGroupThatBlocksNothingLetsInputThrough) {
    auto* under = Box("Under", nullptr, {400, 400})->AddComponent<Button>();
    // Spans 100 to 700 on both axes and has an Image, so it would stop the click by itself even if
    // Over let it through.
    GameObject* panel = Box("Panel", nullptr, {400, 400}, {600, 600});
    auto* over = Box("Over", panel, {400, 400})->AddComponent<Button>();
    int underClicks = 0, overClicks = 0;
    under->OnClick().Subscribe([&] { ++underClicks; });
    over->OnClick().Subscribe([&] { ++overClicks; });

    Input::InjectClick(400, 400);
    Frame();
    EXPECT_EQ(overClicks, 1);

    // Applies to the panel and to what is below it in the tree: both must be passed over for the
    // second click to reach Under.
    panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Input::InjectClick(400, 400);
    Frame();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupNotInteractableSwallowsClicksWithoutActing) {
    auto* under = Box("Under", nullptr, {400, 400})->AddComponent<Button>();
    GameObject* panel = Box("Panel", nullptr, {400, 400}, {600, 600});
    auto* over = Box("Over", panel, {400, 400})->AddComponent<Button>();
    int underClicks = 0, overClicks = 0;
    under->OnClick().Subscribe([&] { ++underClicks; });
    over->OnClick().Subscribe([&] { ++overClicks; });
    // Unlike turning off raycast blocking, this keeps the panel and its button in the hit test.
    // The click is used up there, so neither counter moves.
    panel->AddComponent<CanvasGroup>()->SetInteractable(false);

    Input::InjectClick(400, 400);
    Frame();
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(over->CurrentState(), Selectable::State::Disabled);
}

TEST_F(EventSystemTest, MaskClipsHitTestingOfItsChildren) {
    GameObject* viewport = Box("Viewport", nullptr, {400, 400}, {200, 200});
    viewport->AddComponent<Mask>();
    // Covers y from 450 to 650 while the viewport ends at 500. The point at y = 480 is inside
    // both; y = 600 is inside the row only and is clipped away.
    GameObject* inside = Box("Row", viewport, {400, 550}, {200, 200});  // half outside
    auto& events = EventSystem::Current();
    EXPECT_EQ(events.Raycast({400, 480}), inside);
    EXPECT_EQ(events.Raycast({400, 600}), nullptr);
}

TEST_F(EventSystemTest, ThrowingHandlerEndsOnlyThatHandler) {
    auto* bad = Box("Bad", nullptr, {300, 200})->AddComponent<Button>();
    auto* good = Box("Good", nullptr, {600, 200})->AddComponent<Button>();
    bad->OnClick().Subscribe([] { throw std::runtime_error("boom"); });
    // The error is expected here. Capture is switched on before the click so that the message can
    // be looked up at the end.
    engine.LogSink().SetEcho(false);
    engine.LogSink().Capture(true);
    int clicks = 0;
    good->OnClick().Subscribe([&] { ++clicks; });
    Input::InjectClick(300, 200);
    // Queued in the same frame as the failing click, to show that the rest of the queue is still
    // handled after the exception.
    Input::InjectClick(600, 200);
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(clicks, 1);
    // The exception must not leave the pointer stuck in the pressed state.
    EXPECT_FALSE(EventSystem::Current().Pointer().pressed);
    EXPECT_TRUE(engine.LogSink().Contains("boom", LogLevel::Error));
}

TEST_F(EventSystemTest, DestroyedPressTargetIsSkippedOnRelease) {
    GameObject* o = Box("Button", nullptr, {300, 200});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Input::InjectPointerDown(300, 200);
    Frame();
    // The press target goes away between press and release. The frame that follows completes the
    // destruction, so neither o nor button may be used from there on.
    GameObject::Destroy(o);
    Frame();
    Input::InjectPointerUp(300, 200);
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(clicks, 0);
}

// Reads the keyboard in OnFrame, as game components do.
class KeyProbe : public Component, public FrameHandler {
  public:
    // Each gets one entry per OnFrame call, so the index is the number of the frame.
    std::vector<bool> down, held;

  protected:
    void OnFrame() override {
        // True only in the frame in which the key goes down, whereas GetKey stays true for as long
        // as it is held.
        down.push_back(Input::GetKeyDown(Key::Escape));
        held.push_back(Input::GetKey(Key::Escape));
    }
};

TEST_F(EventSystemTest, EscapeIsDownForOneFrameOnly) {
    auto* probe = GameObject::Create("Probe")->AddComponent<KeyProbe>();
    Frame();
    Input::InjectKeyDown(Key::Escape);
    Frames(3);
    Input::InjectKeyDown(Key::Escape);  // a key repeat while held
    Frame();
    Input::InjectKeyUp(Key::Escape);
    Frame();
    Input::InjectKeyDown(Key::Escape);
    Frame();
    // Seven frames: idle, down, two held, a repeat, up, down again. The repeat in the fifth must
    // not count as a new press, but the press after the release must.
    EXPECT_THAT(probe->down, ElementsAre(false, true, false, false, false, false, true));
    EXPECT_THAT(probe->held, ElementsAre(false, true, true, true, true, false, true));
}

TEST_F(EventSystemTest, ScreenToWorldPutsDepthOfCameraDistanceOnCanvasPlane) {
    // The depth of 100 equals the camera's distance from the canvas plane, so z comes out as 0. x
    // and y pass through unchanged because screen and canvas have the same size.
    Vec3 p = Input::ScreenToWorld(320, 180, 100);
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 180);
    EXPECT_FLOAT_EQ(p.z, 0);
}

TEST_F(EventSystemTest, ScaledCanvasMapsScreenPixelsToReferenceUnits) {
    Display::SetSize(2560, 1440);
    // Runs before the raycasts so that the canvas can take on the new screen size.
    Frame();
    // 100 x 100 reference units centred 200 units right of the canvas centre.
    GameObject* o = GameObject::Create("Box", canvas);
    o->Transform().SetAnchoredPosition({200, 0});
    o->AddComponent<Image>();
    auto& events = EventSystem::Current();
    // With a scale of 2 the box is centred 400 pixels right of the middle and reaches 100 pixels
    // to either side, so an offset of 90 hits and 110 misses.
    EXPECT_EQ(events.Raycast({1280 + 400, 720}), o);
    EXPECT_EQ(events.Raycast({1280 + 400 + 90, 720}), o);
    EXPECT_EQ(events.Raycast({1280 + 400 + 110, 720}), nullptr);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 2);
}

}  // namespace
}  // namespace Platform::Testing
