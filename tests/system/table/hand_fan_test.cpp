/*
 * Measures how a hand of cards is laid out on the room screen: clearance from the controls around
 * it, the length of a side hand, the lift of playable cards and the sorted order. Seat puts a
 * player with a hand on one of the scene's seats, and Cards reads the cards back as world
 * rectangles. Each change to a hand is followed by a frame before anything is measured, so new
 * checks should keep that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "cards/card.hpp"
#include "cards/draggable.hpp"
#include "cards/hand_fan.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"

namespace {

using Platform::GameObject;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0..10 and
// 10..20 are apart.
struct Span {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Overlaps(const Span& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The world rectangle of an unrotated object (or the bounding one of a turned one).
Span WorldSpan(const GameObject& object) {
    const Platform::RectTransform& t = object.Transform();
    const auto r = t.LocalRect();
    // Starts inside out, so the first corner replaces all four sides and the others can only widen
    // the span.
    Span span{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {r.x, r.x + r.width})
        for (float y : {r.y, r.y + r.height}) {
            const Platform::Vec3 w = t.LocalToWorld({x, y, 0});
            span.left = std::min(span.left, w.x);
            span.right = std::max(span.right, w.x);
            span.bottom = std::min(span.bottom, w.y);
            span.top = std::max(span.top, w.y);
        }
    return span;
}

// The room screen at the reference size, a player's box on a seat with its hand of n cards.
class HandFanTest : public ::testing::Test {
  protected:
    HandFanTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        App::RoomScene::PlaceholderSprites();
        scene = App::RoomScene::Build();
        scene.Open();
    }
    // Runs before the members are destroyed, so the objects go while their engine and its scope
    // still exist.
    ~HandFanTest() override { engine.GetScene().DestroyAll(); }

    // Replaces any player from an earlier call, so pointers taken from that one must not be used
    // again. A scale of 0 keeps the scale the hand template came with. The cards are bare objects
    // with a size and no Card component; a test that needs suits and ranks adds its own.
    GameObject* Seat(int seat, int cards, float scale) {
        if (player != nullptr) {
            GameObject::Destroy(player);
            // Gives the removal of the old player a frame to finish before the next one is
            // created.
            engine.RunFrame(1.0f / 60);
        }
        player = App::RoomScene::PlayerTemplate().Instantiate(
            scene.Seats[static_cast<std::size_t>(seat)]);
        box = player->FindChild("StateImage");
        hand = App::RoomScene::HandTemplate().Instantiate(player);
        hand->SetActive(true);
        if (scale != 0)
            hand->Transform().SetLocalScale({scale, scale, 1});
        for (int i = 0; i < cards; ++i) {
            auto* card = GameObject::Create("c" + std::to_string(i), hand);
            card->Transform().SetSizeDelta(App::RoomScene::CardSize);
        }
        // The new cards get their places in this frame; rectangles read earlier would not show the
        // fan.
        engine.RunFrame(1.0f / 60);
        return hand;
    }

    // The order is that of the hand's children, not of the screen, so index i is the card created
    // as number i.
    std::vector<Span> Cards() const {
        std::vector<Span> spans;
        for (GameObject* card : hand->Children())
            spans.push_back(WorldSpan(*card));
        return spans;
    }

    // The order of these two matters: scope is built from engine, so engine is declared first and
    // is destroyed after it.
    Platform::Engine engine;
    Platform::EngineScope scope;
    App::RoomScene scene;
    GameObject* player = nullptr;
    GameObject* box = nullptr;
    GameObject* hand = nullptr;
};

TEST_F(HandFanTest, TheLocalHandKeepsClearOfItsBoxAndTheTurnButtonsUpToTwentyCards) {
    // Up to 20 cards, each must start at least 30 units right of the one before; at 26 the cards
    // may close up to 20 units. The clearance checks are the same for all four counts.
    for (int cards : {3, 11, 20, 26}) {
        SCOPED_TRACE(std::to_string(cards) + " cards");
        Seat(0, cards, 1.9f);
        const Span boxSpan = WorldSpan(*box);
        const Span button = WorldSpan(scene.AltActionButton->Owner());
        const Span timer = WorldSpan(scene.Timer->Owner());
        const std::vector<Span> spans = Cards();
        ASSERT_EQ(spans.size(), static_cast<std::size_t>(cards));
        for (const Span& card : spans) {
            EXPECT_FALSE(card.Overlaps(boxSpan)) << card.left << ".." << card.right;
            EXPECT_FALSE(card.Overlaps(button)) << card.left << ".." << card.right;
            EXPECT_FALSE(card.Overlaps(timer)) << card.left << ".." << card.right;
        }
        // Each card shows enough of itself for its corner to read.
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_GE(spans[i].left - spans[i - 1].left, cards <= 20 ? 30.0f : 20.0f);
    }
}

TEST_F(HandFanTest, OtherHandsStayCompactAndOnlyAChoiceIsLifted) {
    Seat(1, 20, 0);
    const std::vector<Span> side = Cards();
    // The side hand runs vertically, so its length is taken from the bottom of the first card to
    // the top of the last, with one unit of tolerance.
    const float length = side.back().top - side.front().bottom;
    EXPECT_LE(std::abs(length), App::RoomScene::SideHandLength + 1);

    Seat(0, 5, 1.9f);
    // The level of the hand before any card is playable; the later checks compare with it.
    const float rest = Cards()[0].bottom;
    // Draggable is what marks a card as playable. One card of five has it, so that card must rise
    // by more than 10 units while the first stays down.
    hand->Children()[2]->AddComponent<Cards::Draggable>();
    engine.RunFrame(1.0f / 60);
    std::vector<Span> lifted = Cards();
    EXPECT_GT(lifted[2].bottom, rest + 10);
    EXPECT_FLOAT_EQ(lifted[0].bottom, rest);
    // With every card playable there is nothing to pick out.
    for (GameObject* card : hand->Children())
        if (card->GetComponent<Cards::Draggable>() == nullptr)
            card->AddComponent<Cards::Draggable>();
    // The card lifted before must come down again, since all five now carry the component.
    engine.RunFrame(1.0f / 60);
    for (const Span& card : Cards())
        EXPECT_FLOAT_EQ(card.bottom, rest);
}

TEST_F(HandFanTest, SortingShowsTheCardsBySuitInTurnsOfColourAndThenByRank) {
    // An empty hand, filled below with cards named suit-rank, as sorting needs real Card
    // components.
    Seat(0, 0, 1.9f);
    for (const char* name : {"2-3", "0-12", "3-0", "1-5", "0-2"}) {
        auto* card = GameObject::Create(name, hand);
        card->Transform().SetSizeDelta(App::RoomScene::CardSize);
        card->AddComponent<Platform::Image>();
        card->AddComponent<Cards::Card>();
    }
    // Sorts by left edge to get the order seen on the screen, which may differ from the order of
    // the children.
    auto order = [&] {
        engine.RunFrame(1.0f / 60);
        std::vector<std::pair<float, std::string>> seen;
        for (GameObject* card : hand->Children())
            seen.emplace_back(WorldSpan(*card).left, card->Name());
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> names;
        for (const auto& [x, name] : seen)
            names.push_back(name);
        return names;
    };
    // Unsorted, the cards stand in the order they were added.
    EXPECT_EQ(order(), (std::vector<std::string>{"2-3", "0-12", "3-0", "1-5", "0-2"}));
    // Suit 3 goes before suit 2 to keep black and red in turns, and ranks compare as numbers: as
    // text, "0-12" would come before "0-2".
    hand->GetComponent<Cards::HandFan>()->SetSort(true);
    // Clubs, diamonds, spades, hearts.
    EXPECT_EQ(order(), (std::vector<std::string>{"0-2", "0-12", "1-5", "3-0", "2-3"}));
}

}  // namespace
