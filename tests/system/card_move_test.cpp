/*
 * Checks how a card is set up and how it moves between piles, instantly or animated. Each test
 * builds piles and a card with the fixture, starts the move as a routine on runner, steps frames,
 * and then inspects the card's transform, the piles' slot flags and call logs, and the sounds
 * played. Distances, angles and times are compared with tolerances because motion advances in
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "card_scene_fixture.hpp"
#include "cards/card_time.hpp"
#include "engine/log_sink.hpp"
#include "engine/rect_transform.hpp"
#include "extensions/enumerable_extensions.hpp"

namespace {

using CardScene::Fixture;
using Platform::Vec3;

class CardMove : public Fixture {};

// A card fills its slot when its anchors span the parent and its offset and size delta are zero.
// With an identity local pose, the slot's own rotation and scale then decide how the card looks.
void ExpectFillsSlot(const Cards::Card& card, const Platform::GameObject* slot) {
    auto& t = card.Owner().Transform();
    EXPECT_EQ(card.Owner().Parent(), slot);
    EXPECT_EQ(t.AnchorMin(), (Platform::Vec2{0, 0}));
    EXPECT_EQ(t.AnchorMax(), (Platform::Vec2{1, 1}));
    EXPECT_EQ(t.AnchoredPosition(), (Platform::Vec2{0, 0}));
    EXPECT_EQ(t.SizeDelta(), (Platform::Vec2{0, 0}));
    EXPECT_EQ(t.Pivot(), (Platform::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(t.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(t.LocalRotation(), Platform::Quat::Identity());
    EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(CardMove, ActivationParsesNameAndTakesFaces) {
    auto* pile = MakePile("Deck", {0, 0}, 1, true);
    auto* card = MakeCard("2-3", *pile);
    EXPECT_EQ(card->Suit, Cards::CardSuit::Heart);
    EXPECT_EQ(card->Rank, Cards::CardRank::Five);
    auto* picture = card->Owner().GetComponent<Platform::Image>();
    // Faces are stored four suits per rank, so the index is suit + 4 * rank: "2-3" gives 2 + 12 =
    // 14.
    EXPECT_EQ(picture->GetSprite(), sprites->Cards[2 + 4 * 3]);
    card->SetIsShown(false);
    EXPECT_EQ(picture->GetSprite(), sprites->CardBack);
    card->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(picture->GetColor(), (Platform::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(CardMove, MalformedNameIsLoggedNotFatal) {
    // Suit 4 is one past the last valid suit, 3. The object is active from the start, so adding
    // the card is enough to trigger parsing.
    auto* object = Platform::GameObject::Create("4-0", ui);
    object->AddComponent<Platform::Image>();
    object->AddComponent<Cards::Card>();
    EXPECT_TRUE(engine.LogSink().Contains("malformed card name", Platform::LogLevel::Error));
}

TEST_F(CardMove, InstantMoveIsDoneAtOnceWithoutSound) {
    auto* from = MakePile("Deck", {-300, 0}, 1, false);
    auto* to = MakePile("Board", {300, 0}, 2, true);
    auto* card = MakeCard("3-12", *from);
    // Drops whatever the setup played, so that the later check covers the move alone.
    Audio().Clear();

    auto handle = runner->StartRoutine(card->InstantMove(*to));
    // The routine must finish inside StartRoutine, without waiting for a frame; the frame count of
    // 0 below confirms it.
    EXPECT_TRUE(handle.Done());
    ExpectFillsSlot(*card, to->slots[0]);
    EXPECT_EQ(card->StackPort(), to);
    EXPECT_TRUE(card->IsShown());
    // MakeCard had reserved this slot, so the move has to hand it back as well as take one in the
    // target.
    EXPECT_FALSE(from->taken[0]);
    EXPECT_TRUE(to->taken[0]);
    EXPECT_EQ(from->calls, (std::vector<std::string>{"release"}));
    // The target hears of the card before it gives up a slot, which lets it turn the card first.
    EXPECT_EQ(to->calls, (std::vector<std::string>{"before", "reserve"}));
    // MakePile gives the target an arrival sound, so silence here comes from the instant move
    // itself.
    EXPECT_TRUE(Audio().PlayedSounds().empty());
    EXPECT_EQ(engine.GetClock().FrameCount(), 0);
}

TEST_F(CardMove, AnimatedMoveTravelsOnTopAndEndsInTheSlot) {
    auto* from = MakePile("Hand0", {-300, -200}, 1, true);
    auto* to = MakePile("Board", {300, 100}, 1, true, 90);
    auto* card = MakeCard("0-0", *from);
    // Both positions are read before the move, since the start is lost once the card travels.
    const Vec3 start = card->Owner().Transform().WorldPosition();
    const Vec3 end = to->slots[0]->Transform().WorldPosition();
    Audio().Clear();

    auto handle = runner->StartRoutine(card->MoveTo(*to));
    EXPECT_EQ(card->Owner().Parent(), ui);  // above every pile while it travels
    // The arrival sound is expected when the move starts, before any frame has run.
    ASSERT_EQ(Audio().PlayedSounds().size(), 1u);
    EXPECT_EQ(Audio().PlayedSounds()[0].clip, "BoardSound");

    // Halfway there: half the distance and half the turn.
    for (int i = 0; i < 18; ++i)
        engine.RunFrame(1.0f / 60);
    // Eighteen frames of 1/60 s are 0.3 s, half of the 0.6 s move, so the 90 degree turn should be
    // near 45.
    const Vec3 mid = card->Owner().Transform().WorldPosition();
    EXPECT_NEAR(mid.x, (start.x + end.x) / 2, 2.0);
    EXPECT_NEAR(mid.y, (start.y + end.y) / 2, 2.0);
    EXPECT_NEAR(card->Owner().Transform().WorldRotation().EulerZ(), 45, 2.0);
    EXPECT_FALSE(handle.Done());

    // Adds the 0.3 s already stepped by hand to the time still needed.
    const double took = 18.0 / 60 + RunUntilDone(handle);
    EXPECT_GE(took, 0.6 - 1e-6);
    // Allows three frames of slack, up to 0.65 s, because completion is only noticed on frame
    // boundaries.
    EXPECT_LE(took, 0.6 + 3.0 / 60);
    ExpectFillsSlot(*card, to->slots[0]);
    const Vec3 placed = card->Owner().Transform().WorldPosition();
    EXPECT_NEAR(placed.x, end.x, 1e-3);
    EXPECT_NEAR(placed.y, end.y, 1e-3);
    EXPECT_NEAR(card->Owner().Transform().WorldRotation().EulerZ(), 90, 1e-3);
}

// The size a card is drawn at: its rectangle times its scale in the canvas.
Platform::Vec2 DrawnSize(const Cards::Card& card) {
    const auto& t = card.Owner().Transform();
    const Vec3 scale = t.LossyScale();
    // A mirrored parent has a negative scale; the absolute value keeps the size positive.
    return {t.Size().x * std::abs(scale.x), t.Size().y * std::abs(scale.y)};
}

TEST_F(CardMove, ACardKeepsItsSizeInFlightAndGrowsToTheTargets) {
    // A window-sized canvas: a card that took its rectangle from it would cover the window.
    ui->Transform().SetSizeDelta({1280, 720});
    auto* from = MakePile("Deck", {-300, 0}, 1, false);  // 80 x 120 slots
    auto* hand = Platform::GameObject::Create("Hand", ui);
    hand->Transform().SetAnchoredPosition({300, -200});
    hand->Transform().SetLocalScale({1.5f, 1.5f, 1});
    auto* to = MakePile("Hand0", {0, 0}, 1, true);
    // Under hand, its scale of 1.5 applies to the pile, so a 40 x 60 slot is drawn at 60 x 90.
    to->Owner().SetParent(hand, false);
    to->slots[0]->Transform().SetSizeDelta({40, 60});  // drawn 60 x 90
    auto* card = MakeCard("0-7", *from);
    ASSERT_EQ(DrawnSize(*card), (Platform::Vec2{80, 120}));

    auto handle = runner->StartRoutine(card->MoveTo(*to));
    float previous = DrawnSize(*card).x;
    EXPECT_NEAR(previous, 80, 1e-3) << "lifted above the piles at the size it had";
    int frames = 0;
    // The limit of 100 frames, about 1.7 s, turns a move that never ends into a failed assertion
    // below instead of a hang.
    while (!handle.Done() && frames < 100) {
        engine.RunFrame(1.0f / 60);
        ++frames;
        const Platform::Vec2 size = DrawnSize(*card);
        EXPECT_LE(size.x, previous + 1e-3) << "frame " << frames << ": shrinks steadily";
        EXPECT_GE(size.x, 60 - 1e-3) << "frame " << frames;
        // Both slots have the same proportions, 120 / 80 = 90 / 60 = 1.5, so the ratio must hold
        // throughout the flight.
        EXPECT_NEAR(size.y / size.x, 1.5, 1e-3) << "frame " << frames;
        previous = size.x;
    }
    ASSERT_TRUE(handle.Done());
    ExpectFillsSlot(*card, to->slots[0]);
    EXPECT_NEAR(DrawnSize(*card).x, 60, 1e-3);
    EXPECT_NEAR(DrawnSize(*card).y, 90, 1e-3);
}

TEST_F(CardMove, TurnsToThePilesSideAtTheStart) {
    struct Case {
        bool fromShows, toShows;
    };
    // Covers both directions, face to back and back to face, with new piles and a new card each
    // time.
    for (auto c : {Case{true, false}, Case{false, true}}) {
        auto* from = MakePile("From", {-200, 0}, 1, c.fromShows);
        auto* to = MakePile("To", {200, 0}, 1, c.toShows);
        auto* card = MakeCard("1-9", *from);
        // Confirms the starting side, without which the check after the start could pass with no
        // turn at all.
        ASSERT_EQ(card->IsShown(), c.fromShows);
        auto handle = runner->StartRoutine(card->MoveTo(*to));
        EXPECT_EQ(card->IsShown(), c.toShows);  // before the first frame of travel
        RunUntilDone(handle);
        EXPECT_EQ(card->IsShown(), c.toShows);
    }
}

TEST_F(CardMove, CardTimeSetsTheDuration) {
    // Set before the move starts; the bounds below follow from it, 0.3 s to 0.35 s.
    Cards::CardTime::Set(0.3f);
    auto* from = MakePile("From", {-200, 0}, 1, true);
    auto* to = MakePile("To", {200, 0}, 1, true);
    auto* card = MakeCard("1-1", *from);
    const double took = RunUntilDone(runner->StartRoutine(card->MoveTo(*to)));
    EXPECT_GE(took, 0.3 - 1e-6);
    EXPECT_LE(took, 0.3 + 3.0 / 60);
}

TEST_F(CardMove, NamesOfACardListAreItsCardNames) {
    auto* pile = MakePile("Board", {0, 0}, 2, true);
    // Braced initialisers are evaluated left to right, so "2-3" takes the first slot and the names
    // are expected in that order.
    std::vector<Cards::Card*> cards{MakeCard("2-3", *pile), MakeCard("0-0", *pile)};
    EXPECT_EQ(Extensions::EnumerableExtensions::Names(cards),
              (std::vector<std::string>{"2-3", "0-0"}));
}

TEST_F(CardMove, DestroyedPileCountsAsNothing) {
    auto* pile = MakePile("Deck", {0, 0}, 1, true);
    auto* card = MakeCard("0-1", *pile);
    Platform::GameObject::Destroy(&pile->Owner());
    // No frame runs after Destroy, so the card must report the pile as gone at once.
    EXPECT_EQ(card->StackPort(), nullptr);
}

}  // namespace
