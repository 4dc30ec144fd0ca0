/*
 * Checks card piles against an offline room: how a pile fills from a room property, hands out
 * slots, spreads or scatters its cards, shows their count and is written back as a property. The
 * usual path is EnterRoom to set the properties, Pile to create an inactive object, then
 * activation, which builds the cards. Cards are moved by running a move routine on a component of
 * the canvas. The Arrange test is pure geometry and needs neither room nor engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/scene/room_scene.hpp"
#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/card_stack_count.hpp"
#include "cards/messy_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "cards/spread_stack.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "net/callback_component.hpp"
#include "net/room_client.hpp"

namespace {

using Strings = Net::Value::Strings;

// One offline client in a room with the given properties, and a canvas to put piles on.
class PileTest : public ::testing::Test {
  protected:
    // The first callback drops the work it is given and the transport factory returns null. That
    // is enough here because the room is switched to offline mode before Connect is called.
    PileTest()
        : room([](std::function<void()>) {},
               [](const Net::Dispatcher&) -> std::unique_ptr<Net::ClientTransport> {
                   return nullptr;
               }),
          scope(engine) {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        // Piles take their contents from the installed client, so this comes before any pile is
        // activated.
        Net::CallbackComponent::InstallClient(&room);
        App::RoomScene::PlaceholderSprites();
        // A pile makes its own card objects when it activates, so the card template has to be
        // registered by then.
        App::RoomScene::RegisterCardTemplate();
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        room.SetNickname("me");
        room.SetOfflineMode(true);
        room.Connect("2");
    }
    // Deactivating or destroying piles may still reach the room and the engine; both are members
    // and outlive this body.
    ~PileTest() override { engine.GetScene().DestroyAll(); }

    // Call it before activating a pile, which reads its property at that moment. ASSERT_TRUE
    // leaves just this helper: if the room cannot be created, the failure is recorded but the
    // calling test runs on.
    void EnterRoom(Net::PropertySet props) {
        Net::RoomOptions options;
        options.properties = std::move(props);
        ASSERT_TRUE(room.CreateRoom(std::nullopt, options));
    }

    // An inactive pile object, so that fields can be set before it first activates.
    template <class T = Cards::CardStack>
    T* Pile(const std::string& name, int slots = 0, bool shown = true) {
        // The name is also the key of the room property the pile fills from, so "Hand1" shows the
        // property "Hand1". Slots are children of the pile, named "Hand1Slot0" and so on; with
        // none, the kind of pile decides where its cards go.
        auto* object = Platform::GameObject::Create(name, canvas);
        object->SetActive(false);
        auto* pile = object->AddComponent<T>();
        pile->AreCardsShown = shown;
        for (int i = 0; i < slots; ++i)
            pile->Slots.push_back(
                Platform::GameObject::Create(name + "Slot" + std::to_string(i), object));
        return pile;
    }

    // Follows the pile's own list, which is the order of the game state, and not the order of the
    // child objects.
    static std::vector<std::string> Names(const Cards::CardStack& pile) {
        std::vector<std::string> names;
        for (const Cards::Card* card : pile.Cards)
            names.push_back(card->Owner().Name());
        return names;
    }

    // Declared first and so destroyed last, after the engine whose components use it. Scope in
    // turn needs engine before it.
    Net::RoomClient room;
    Platform::Engine engine;
    Platform::EngineScope scope;
    Platform::GameObject* canvas = nullptr;
};

TEST_F(PileTest, FillsItselfFromItsPropertyInOrderWithFacesAsThePileShowsThem) {
    // A card name is suit then rank, both counted from zero: in "2-3" suit 2 is hearts after clubs
    // and diamonds, and rank 3 is the five, since the two is rank 0.
    EnterRoom({{"Board", Strings{"2-3", "0-0"}}, {"Hand1", Strings{"1-5"}}});
    auto* board = Pile("Board", 0, true);
    auto* hand = Pile("Hand1", 0, false);
    board->Owner().SetActive(true);
    hand->Owner().SetActive(true);

    ASSERT_THAT(Names(*board), testing::ElementsAre("2-3", "0-0"));
    EXPECT_EQ(board->Cards[0]->Suit, Cards::CardSuit::Heart);
    EXPECT_EQ(board->Cards[0]->Rank, Cards::CardRank::Five);
    EXPECT_EQ(board->Cards[1]->Suit, Cards::CardSuit::Club);
    EXPECT_TRUE(board->Cards[0]->IsShown());
    EXPECT_EQ(board->Cards[0]->Stack(), board);
    EXPECT_EQ(board->Cards[0]->Owner().Parent(), &board->Owner()) << "no slots: under the root";
    ASSERT_EQ(hand->Cards.size(), 1u);
    EXPECT_FALSE(hand->Cards[0]->IsShown());
}

TEST_F(PileTest, AnAbsentOrEmptyPropertyLeavesThePileEmpty) {
    // Board is present with an empty list and Deck is not in the room at all; a pile must treat
    // the two alike.
    EnterRoom({{"Board", Strings{}}});
    auto* board = Pile("Board");
    auto* deck = Pile("Deck");
    board->Owner().SetActive(true);
    deck->Owner().SetActive(true);
    EXPECT_TRUE(board->Cards.empty());
    EXPECT_TRUE(deck->Cards.empty());
    EXPECT_EQ(board->Owner().ChildCount(), 0u);
}

TEST_F(PileTest, DeactivationDestroysTheCardsAndClearsTheText) {
    EnterRoom({{"Deck", Strings{"0-1", "0-2"}}});
    auto* deck = Pile("Deck");
    // The text sits under the canvas and not under the pile, so it can still be read once the pile
    // is inactive.
    deck->Text = Platform::GameObject::Create("Score", canvas)->AddComponent<Platform::Text>();
    deck->Text->SetText("12");
    deck->Owner().SetActive(true);
    ASSERT_NE(Games::GameBase::GetCard("0-1"), nullptr);
    // No frame runs before the checks, so the list, the text and the lookup by name must all be
    // cleared at once.
    deck->Owner().SetActive(false);
    EXPECT_TRUE(deck->Cards.empty());
    EXPECT_EQ(deck->Text->GetText(), "");
    EXPECT_EQ(Games::GameBase::GetCard("0-1"), nullptr);
    // Every activation rebuilds the pile from the room.
    deck->Owner().SetActive(true);
    EXPECT_THAT(Names(*deck), testing::ElementsAre("0-1", "0-2"));
}

TEST_F(PileTest, FixedSlotsFillInOrderAndAFreedSlotIsTakenFirst) {
    // With no properties the pile starts without cards and its three slots are free.
    EnterRoom({});
    auto* pile = Pile("Board", 3);
    pile->Owner().SetActive(true);
    auto* first = pile->ReserveSlot();
    auto* second = pile->ReserveSlot();
    auto* third = pile->ReserveSlot();
    EXPECT_EQ(first, pile->Slots[0]);
    EXPECT_EQ(second, pile->Slots[1]);
    EXPECT_EQ(third, pile->Slots[2]);
    // Every slot is taken by now, so the released one is the only place left to hand out.
    pile->ReleaseSlot(first);
    EXPECT_EQ(pile->ReserveSlot(), pile->Slots[0]);
}

TEST_F(PileTest, CardsMovingBetweenSlottedPilesFreeAndTakeSlots) {
    EnterRoom({{"Hand0", Strings{"0-0", "0-1"}}});
    auto* hand = Pile("Hand0", 3);
    auto* board = Pile("Board", 2);
    hand->Owner().SetActive(true);
    board->Owner().SetActive(true);
    Cards::Card* card = hand->Cards[0];
    EXPECT_EQ(card->Owner().Parent(), hand->Slots[0]);
    // InstantMove returns a routine and does nothing visible to the test until a component runs
    // it. The checks follow StartRoutine without a frame between, so the move has to be complete
    // when that call returns.
    auto routine = card->InstantMove(*board);
    auto* runner = canvas->AddComponent<Platform::Component>();
    runner->StartRoutine(std::move(routine));
    EXPECT_EQ(card->Owner().Parent(), board->Slots[0]);
    EXPECT_TRUE(hand->IsSlotFree(hand->Slots[0]));
    // Slots 0 and 2 are both free here, as two cards had filled slots 0 and 1 and the first has
    // left. The lowest one is taken.
    EXPECT_EQ(hand->ReserveSlot(), hand->Slots[0]);
}

TEST_F(PileTest, AMessyPileReusesThePlaceACardLeftAndScattersNewOnes) {
    EnterRoom({});
    auto* pile = Pile<Cards::MessyStack>("Board");
    pile->Owner().SetActive(true);
    // No Slots are given: this kind of pile creates its places when they are asked for.
    auto* a = pile->ReserveSlot();
    auto* b = pile->ReserveSlot();
    ASSERT_NE(a, b);
    const auto where = a->Transform().LocalPosition();
    const auto angle = a->Transform().LocalRotation();
    // A released place goes to a pool with its position and angle kept, and the next reservation
    // takes it from there before a new one is scattered.
    pile->ReleaseSlot(a);
    EXPECT_EQ(pile->PooledSlots(), 1u);
    auto* again = pile->ReserveSlot();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Transform().LocalPosition(), where);
    EXPECT_EQ(again->Transform().LocalRotation(), angle);
    EXPECT_EQ(again->GetSiblingIndex(), static_cast<int>(pile->Owner().ChildCount()) - 1)
        << "drawn above the others";

    // The pool is empty again, so each of these 200 places is a new random one. The angle must be
    // a whole number of degrees from -30 to 29; the small margins absorb float rounding.
    for (int i = 0; i < 200; ++i) {
        auto* slot = pile->ReserveSlot();
        const auto p = slot->Transform().LocalPosition();
        EXPECT_LE(std::hypot(p.x, p.y), Cards::MessyStack::Radius + 1e-3f);
        const float degrees = slot->Transform().LocalRotation().EulerZ();
        EXPECT_GE(degrees, -30.01f);
        EXPECT_LE(degrees, 29.01f);
        EXPECT_NEAR(degrees, std::round(degrees), 1e-2);
    }
}

TEST_F(PileTest, TheCountShowsTheActiveCardsBelowOrNothing) {
    Strings deck;
    // Two suits of 12 ranks give the 24 cards expected below.
    for (int rank = 0; rank < 12; ++rank) {
        deck.push_back("0-" + std::to_string(rank));
        deck.push_back("1-" + std::to_string(rank));
    }
    EnterRoom({{"Deck", deck}});
    auto* pile = Pile("Deck");
    auto* count = pile->Owner().AddComponent<Cards::CardStackCount>();
    count->CountText =
        Platform::GameObject::Create("Count", canvas)->AddComponent<Platform::Text>();
    pile->Owner().SetActive(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(count->CountText->GetText(), "24");

    auto* empty = Pile("Board");
    auto* none = empty->Owner().AddComponent<Cards::CardStackCount>();
    none->CountText = Platform::GameObject::Create("None", canvas)->AddComponent<Platform::Text>();
    // The old text shows that an empty pile clears the label, where leaving it alone or writing
    // "0" would fail.
    none->CountText->SetText("x");
    empty->Owner().SetActive(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(none->CountText->GetText(), "");
}

// A card's rectangle on the canvas (unrotated piles): left, bottom, width, height.
struct Area {
    float x, y, w, h;
    // The tolerance lets cards that touch, or overlap by a rounding error of up to 0.001, count as
    // apart.
    bool Overlaps(const Area& o) const {
        return x < o.x + o.w - 1e-3f && o.x < x + w - 1e-3f && y < o.y + o.h - 1e-3f &&
               o.y < y + h - 1e-3f;
    }
};

// Two opposite corners are enough because the object is not rotated; taking the minimum and the
// absolute difference keeps the result right if the axes are mirrored.
Area OnCanvas(const Platform::GameObject& object) {
    const auto& t = object.Transform();
    const auto r = t.LocalRect();
    const Platform::Vec3 a = t.LocalToWorld({r.x, r.y, 0});
    const Platform::Vec3 b = t.LocalToWorld({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST(SpreadStackArrange, EveryCardLiesInsideTheAreaBesideTheOthersAtTheLargestFit) {
    const Platform::Vec2 card{90, 126};
    struct Case {
        Platform::Vec2 area;
        int upTo;      // counts 1..upTo
        int fullSize;  // up to this many cards keep the full size
    } cases[] = {{{420, 290}, 30, 4}, {{200, 420}, 16, 2}, {{90, 126}, 6, 1}};
    // The last area is exactly one card in size: a single card keeps 90 x 126, while two can fit
    // side by side or one above the other only by shrinking.
    for (const Case& c : cases) {
        for (int n = 1; n <= c.upTo; ++n) {
            const auto places = Cards::SpreadStack::Arrange(n, c.area, card, 8);
            ASSERT_EQ(places.size(), static_cast<size_t>(n));
            std::vector<Area> areas;
            for (const auto& p : places) {
                EXPECT_LE(p.size.x, card.x + 1e-3f);
                // Cards may shrink but not stretch: height over width stays 126 / 90 = 1.4.
                EXPECT_NEAR(p.size.y / p.size.x, card.y / card.x, 1e-3) << "the card's shape";
                if (n <= c.fullSize) {
                    EXPECT_NEAR(p.size.x, card.x, 1e-3) << n << " cards";
                }
                EXPECT_EQ(p.size, places[0].size) << "one size for all";
                // Arrange gives centres, so half the size is taken off to get the left and bottom
                // edges that Area holds.
                areas.push_back(
                    {p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.size.x, p.size.y});
                const Area& a = areas.back();
                // Places are relative to the middle of the area: for 420 x 290 the cards must stay
                // within -210 to 210 across and -145 to 145 up.
                EXPECT_GE(a.x, -c.area.x / 2 - 1e-3f) << n << " cards";
                EXPECT_LE(a.x + a.w, c.area.x / 2 + 1e-3f) << n << " cards";
                EXPECT_GE(a.y, -c.area.y / 2 - 1e-3f) << n << " cards";
                EXPECT_LE(a.y + a.h, c.area.y / 2 + 1e-3f) << n << " cards";
            }
            // Compares each pair once; a shared size inside the area would not by itself rule out
            // cards lying on each other.
            for (size_t i = 0; i < areas.size(); ++i)
                for (size_t j = i + 1; j < areas.size(); ++j)
                    EXPECT_FALSE(areas[i].Overlaps(areas[j])) << n << " cards: " << i << ", " << j;
            // Read in order: left to right, then down.
            for (size_t i = 1; i < places.size(); ++i)
                EXPECT_TRUE(places[i].centre.y < places[i - 1].centre.y - 1e-3f ||
                            (places[i].centre.y == places[i - 1].centre.y &&
                             places[i].centre.x > places[i - 1].centre.x))
                    << n << " cards: " << i;
        }
    }
}

TEST_F(PileTest, ASpreadBoardLaysItsCardsOutAgainAsTheyComeAndGo) {
    EnterRoom({{"Board", Strings{"0-1", "1-2", "2-3", "3-4", "0-5", "1-6"}}});
    auto* board = Pile<Cards::SpreadStack>("Board");
    // The size is set while the board is still inactive, since activation lays out the cards
    // within it.
    board->Transform().SetSizeDelta({420, 290});
    auto* pile = Pile("Pile0");
    board->Owner().SetActive(true);
    pile->Owner().SetActive(true);
    // Checks the layout as it stands on the canvas: one place per card, equal widths, every card
    // inside the board and none over another. The ASSERT ends just the lambda, so a wrong number
    // of places does not stop the test.
    auto expectSpread = [&](size_t count) {
        ASSERT_EQ(board->Places(), count);
        std::vector<Area> areas;
        for (const Cards::Card* card : board->Cards)
            areas.push_back(OnCanvas(card->Owner()));
        const Area inside = OnCanvas(board->Owner());
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_NEAR(areas[i].w, areas[0].w, 1e-3);
            EXPECT_GE(areas[i].x, inside.x - 1e-3f);
            EXPECT_LE(areas[i].x + areas[i].w, inside.x + inside.w + 1e-3f);
            EXPECT_GE(areas[i].y, inside.y - 1e-3f);
            EXPECT_LE(areas[i].y + areas[i].h, inside.y + inside.h + 1e-3f);
            for (size_t j = i + 1; j < areas.size(); ++j)
                EXPECT_FALSE(areas[i].Overlaps(areas[j])) << count << ": " << i << ", " << j;
        }
    };
    expectSpread(6);

    // Two captured from the middle: the four left close up at full size.
    auto* runner = canvas->AddComponent<Platform::Component>();
    for (const char* name : {"1-2", "2-3"}) {
        auto it = std::find_if(board->Cards.begin(), board->Cards.end(),
                               [&](auto* c) { return c->Owner().Name() == name; });
        // Copies the pointer out first, because erasing makes the iterator invalid.
        Cards::Card* card = *it;
        board->Cards.erase(it);
        // The routine moves the object, while the test keeps both card lists itself. The card
        // leaves the board's list before the move, so the board spreads just the cards that
        // remain.
        runner->StartRoutine(card->InstantMove(*pile));
        pile->Cards.push_back(card);
    }
    // Checked without running a frame: the board must have closed up as part of the moves.
    expectSpread(4);
    EXPECT_NEAR(OnCanvas(board->Cards[0]->Owner()).w, 90, 1e-3);
    EXPECT_EQ(Names(*board), (std::vector<std::string>{"0-1", "3-4", "0-5", "1-6"}));
    // The first card in the list is still left of the second, although the cards between them in
    // the old layout are gone.
    EXPECT_LT(OnCanvas(board->Cards[0]->Owner()).x, OnCanvas(board->Cards[1]->Owner()).x);
}

TEST_F(PileTest, APileIsRecordedAsItsCardNamesInListOrder) {
    EnterRoom({{"Hand2", Strings{"0-1", "3-12", "2-0"}}});
    auto* hand = Pile("Hand2");
    auto* board = Pile("Board");
    hand->Owner().SetActive(true);
    board->Owner().SetActive(true);
    // Hand2 already has a value, so Add must replace it; Board has none and must be added.
    Net::PropertySet props{{"Hand2", 0}};
    Extensions::PropertySetExtensions::Add(props, *hand);
    Extensions::PropertySetExtensions::Add(props, *board);
    EXPECT_EQ(props.at("Hand2"), Net::Value(Strings{"0-1", "3-12", "2-0"}));
    // An empty pile is written as an empty list and not left out, so a pile that has run out can
    // be told from one that was not recorded.
    EXPECT_EQ(props.at("Board"), Net::Value(Strings{}));
}

}  // namespace
