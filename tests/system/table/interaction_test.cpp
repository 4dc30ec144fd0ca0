/*
 * Sends pointer input through the engine to a small canvas: taps on cards with and without a
 * handler, and drags of the middle card onto the board or past it. The tests add Clickable or
 * Draggable to the cards they use and set the board's OnDropCb, whose answer decides whether a
 * dropped card stays where the callback put it or returns to the hand. Input is injected first and
 * worked off by running frames, so results are checked after those frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cards/card.hpp"
#include "cards/clickable.hpp"
#include "cards/draggable.hpp"
#include "cards/droppable.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"

namespace {

// A hand of three cards at the bottom of a 1280 x 720 screen and a board in the middle;
// canvas units are screen pixels.
class InteractionTest : public ::testing::Test {
  protected:
    InteractionTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        canvas->AddComponent<Platform::CanvasScaler>();
        hand = Box("Hand", canvas, {640, 100}, {400, 140});
        // The cards are centred at x = 540, 640 and 740 and are 80 wide, which leaves 20 pixels
        // between them. The injected taps and drags aim at these centres, so they must change
        // together.
        for (int i = 0; i < 3; ++i) {
            auto* object = Box("0-" + std::to_string(i), hand, {540.0f + 100 * i, 100}, {80, 120});
            cards.push_back(object->AddComponent<Cards::Card>());
        }
        board = Box("Board", canvas, {640, 400}, {200, 200});
        dropTarget = board->AddComponent<Cards::Droppable>();
    }
    ~InteractionTest() override { engine.GetScene().DestroyAll(); }

    // The position is set in world units after parenting, so the centre is a screen point whatever
    // the parent. The Image gives the pointer something to hit.
    Platform::GameObject* Box(const std::string& name, Platform::GameObject* parent,
                              Platform::Vec2 centre, Platform::Vec2 size) {
        auto* o = Platform::GameObject::Create(name, parent);
        o->Transform().SetSizeDelta(size);
        o->Transform().SetWorldPosition({centre.x, centre.y, 0});
        o->AddComponent<Platform::Image>();
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0f / 60);
    }

    // Drags the middle card from its place to `to` and releases it there.
    void DragMiddleCardTo(Platform::Vec2 to) {
        // Added here and not in the fixture, so cards that are tapped carry no drag behaviour.
        cards[1]->Owner().AddComponent<Cards::Draggable>();
        Platform::Input::InjectDrag({640, 100}, to, 5);
        Frames(8);
    }

    // Declared before scope, which refers to it and must end first.
    Platform::Engine engine;
    Platform::EngineScope scope;
    Platform::GameObject* canvas = nullptr;
    Platform::GameObject* hand = nullptr;
    Platform::GameObject* board = nullptr;
    Cards::Droppable* dropTarget = nullptr;
    std::vector<Cards::Card*> cards;
};

TEST_F(InteractionTest, ATapRunsTheCardsHandlerAndATapWithoutOneDoesNothing) {
    int taps = 0;
    cards[0]->Owner().AddComponent<Cards::Clickable>()->OnClickCb = [&] { ++taps; };
    // Clickable but with an empty callback: the tap must pass without calling it.
    cards[2]->Owner().AddComponent<Cards::Clickable>();
    Platform::Input::InjectClick(540, 100);
    Platform::Input::InjectClick(740, 100);
    Frames(3);
    EXPECT_EQ(taps, 1);
}

TEST_F(InteractionTest, AnAcceptedDropLeavesTheCardWhereTheStatePutIt) {
    std::vector<std::string> dropped;
    // Returning true tells the drag that the callback has placed the card itself, so it must not
    // be put back.
    dropTarget->OnDropCb = [&](Cards::Card& card) {
        dropped.push_back(card.Owner().Name());
        card.Owner().SetParent(board, false);
        return true;
    };
    DragMiddleCardTo({640, 400});
    EXPECT_THAT(dropped, testing::ElementsAre("0-1"));
    EXPECT_EQ(cards[1]->Owner().Parent(), board);
    // Two children also show that the drag leaves nothing extra behind in the hand.
    EXPECT_EQ(hand->ChildCount(), 2u);
}

// A refused drop and a drop on empty table space both put the card back in its old place.
class ReturnTest : public InteractionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturnTest, TheCardGoesBackToItsOldPlaceAmongTheHandsCards) {
    const bool overBoard = GetParam();
    int asked = 0;
    dropTarget->OnDropCb = [&](Cards::Card&) {
        ++asked;
        return false;
    };
    // The board covers x 540 to 740 and y 300 to 500, so {1100, 600} misses it and the callback is
    // not asked.
    DragMiddleCardTo(overBoard ? Platform::Vec2{640, 400} : Platform::Vec2{1100, 600});
    EXPECT_EQ(asked, overBoard ? 1 : 0);
    EXPECT_EQ(cards[1]->Owner().Parent(), hand);
    EXPECT_EQ(cards[1]->Owner().GetSiblingIndex(), 1);
    // The hand and its middle card share the centre {640, 100}, so the old place is local zero.
    EXPECT_EQ(cards[1]->Transform().LocalPosition(), (Platform::Vec3{0, 0, 0}));
    EXPECT_TRUE(cards[1]->Owner().GetComponent<Platform::Image>()->RaycastTarget())
        << "the card takes taps again";
}

INSTANTIATE_TEST_SUITE_P(RefusedOrMissed, ReturnTest, testing::Values(true, false));

}  // namespace
