/*
 * Checks the layout and transform arithmetic: anchors, pivot and size, conversion between local
 * and world space, and what reparenting does to each value. The fixture provides an engine and a
 * canvas of the reference size, 1280 x 720, under which the tests build short parent chains.
 * Expected numbers are worked out by hand and compared with a small tolerance. The last test
 * covers the quaternion functions alone and needs no engine.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

using namespace Platform;

namespace {

constexpr float kEps = 1e-3f;

// Compares each axis separately. A failure is reported at the lines in here, so the text in what
// is needed to tell which call it came from.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

class RectTransforms : public ::testing::Test {
  protected:
    // The scope is already in place when the body runs, so Create puts the canvas into this
    // engine's scene.
    RectTransforms() : scope(engine) {
        canvas = GameObject::Create("Canvas");
        canvas->Transform().SetSizeDelta(Scene::kReferenceCanvasSize);
    }
    Engine engine;
    EngineScope scope;
    GameObject* canvas = nullptr;
};

TEST_F(RectTransforms, AnchorsPivotAndSize) {
    GameObject* panel = GameObject::Create("panel", canvas);
    auto& t = panel->Transform();
    // Stretch across the bottom half, 20 px narrower, pivot at the lower-left corner.
    t.SetAnchorMin({0, 0});
    t.SetAnchorMax({1, 0.5f});
    t.SetSizeDelta({-20, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({10, 0});
    // Size is the anchor span times the parent's size plus the size delta: 1 * 1280 - 20 = 1260
    // across and 0.5 * 720 + 0 = 360 up.
    EXPECT_FLOAT_EQ(t.Size().x, 1260);
    EXPECT_FLOAT_EQ(t.Size().y, 360);
    // The canvas's rectangle is centred on its pivot: lower-left is (-640, -360).
    ExpectNear(t.LocalPosition(), {-630, -360, 0}, "lower-left corner plus 10");
    // The pivot is the local origin, so the far corner is at the full size: -630 + 1260 = 630 and
    // -360 + 360 = 0.
    ExpectNear(t.LocalToWorld({1260, 360, 0}), {630, 0, 0}, "upper-right corner");
    // The panel reaches from y = -360 to y = 0, so only the first of the two points is inside.
    EXPECT_TRUE(t.ContainsWorldPoint({0, -100}));
    EXPECT_FALSE(t.ContainsWorldPoint({0, 100}));

    // Works the anchored position out backwards: the anchor point is at (-640, -360), so local (0,
    // 0) is (640, 360) away from it. The depth is kept apart in z.
    t.SetLocalPosition({0, 0, 5});
    EXPECT_NEAR(t.AnchoredPosition().x, 640, kEps);
    EXPECT_NEAR(t.AnchoredPosition().y, 360, kEps);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 5);
}

TEST_F(RectTransforms, WorldValuesThroughRotatedScaledParents) {
    GameObject* table = GameObject::Create("table", canvas);
    table->Transform().SetAnchoredPosition({100, 50});
    table->Transform().SetLocalRotation(Quat::FromEulerZ(90));
    table->Transform().SetLocalScale({2, 2, 1});
    GameObject* card = GameObject::Create("card", table);
    card->Transform().SetAnchoredPosition({10, 0});
    card->Transform().SetLocalRotation(Quat::FromEulerZ(30));

    // Scale comes first, then rotation, then offset: (10, 0) becomes (20, 0), then (0, 20), then
    // (100, 70).
    ExpectNear(card->Transform().WorldPosition(), {100, 70, 0}, "rotated 90, scaled 2");
    EXPECT_NEAR(card->Transform().WorldRotation().EulerZ(), 120, kEps);
    ExpectNear(card->Transform().LossyScale(), {2, 2, 1}, "scale");
    ExpectNear(card->Transform().WorldToLocal({100, 70, 0}), {0, 0, 0}, "round trip");

    card->Transform().SetWorldPosition({0, 0, 0});
    ExpectNear(card->Transform().WorldPosition(), {0, 0, 0}, "set world position");
    // Sets the world value, so the parent's 90 degrees have to be taken out of the local rotation,
    // which ends up at -135.
    card->Transform().SetWorldRotation(Quat::FromEulerZ(-45));
    EXPECT_NEAR(card->Transform().WorldRotation().EulerZ(), -45, kEps);
}

TEST_F(RectTransforms, ReparentKeepingOrNotKeepingWorldPosition) {
    GameObject* seat = GameObject::Create("seat", canvas);
    seat->Transform().SetAnchoredPosition({-300, 200});
    seat->Transform().SetLocalRotation(Quat::FromEulerZ(180));
    seat->Transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* board = GameObject::Create("board", canvas);
    board->Transform().SetAnchoredPosition({50, -20});
    board->Transform().SetLocalRotation(Quat::FromEulerZ(-30));

    struct Case {
        bool keep;
    };
    // Each case gets a fresh card under board, because SetParent changes the card it is given.
    for (Case c : {Case{true}, Case{false}}) {
        GameObject* card = GameObject::Create("card", board);
        card->Transform().SetAnchoredPosition({40, 10});
        card->Transform().SetLocalRotation(Quat::FromEulerZ(15));
        card->Transform().SetLocalScale({1.5f, 1.5f, 1});
        Vec3 worldBefore = card->Transform().WorldPosition();
        float rotBefore = card->Transform().WorldRotation().EulerZ();
        Vec3 scaleBefore = card->Transform().LossyScale();
        Vec2 anchoredBefore = card->Transform().AnchoredPosition();

        card->SetParent(seat, c.keep);

        if (c.keep) {
            ExpectNear(card->Transform().WorldPosition(), worldBefore, "kept position");
            EXPECT_NEAR(card->Transform().WorldRotation().EulerZ(), rotBefore, kEps);
            ExpectNear(card->Transform().LossyScale(), scaleBefore, "kept scale");
            // The world scale of 1.5 is kept by dividing it by the seat's 0.5, which gives 3.
            ExpectNear(card->Transform().LocalScale(), {3, 3, 1}, "local scale under 0.5");
        } else {
            // Compared exactly: without keep, the anchored position is carried over and not
            // recalculated.
            EXPECT_EQ(card->Transform().AnchoredPosition(), anchoredBefore);
            EXPECT_NEAR(card->Transform().LocalRotation().EulerZ(), 15, kEps);
            ExpectNear(card->Transform().LocalScale(), {1.5f, 1.5f, 1}, "local scale stays");
            // 180 + 15 under the seat now
            EXPECT_NEAR(card->Transform().WorldRotation().EulerZ(), -165, kEps);
        }
        GameObject::Destroy(card);
    }
}

TEST(Math, QuaternionsAndNlerp) {
    EXPECT_NEAR(Quat::FromEulerZ(180).EulerZ(), 180, kEps);
    EXPECT_NEAR(Quat::FromEulerZ(-180).EulerZ(), 180, kEps) << "range is (-180, 180]";
    // The sum of 190 is brought back into range as -170.
    EXPECT_NEAR((Quat::FromEulerZ(170) * Quat::FromEulerZ(20)).EulerZ(), -170, kEps);
    ExpectNear(Quat::FromEulerZ(90).Rotate({1, 0, 0}), {0, 1, 0}, "rotate");
    // The short way from 170 to -170 passes 180, not 0.
    EXPECT_NEAR(std::abs(Nlerp(Quat::FromEulerZ(170), Quat::FromEulerZ(-170), 0.5f).EulerZ()), 180,
                kEps);
    // The factor is clamped to 1, so the result stops at 60 and doesn't run on to 120.
    EXPECT_NEAR(Nlerp(Quat::FromEulerZ(0), Quat::FromEulerZ(60), 2.0f).EulerZ(), 60, kEps);
}

}  // namespace
