#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/scene/room_scene.hpp"
#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/card_stack_count.hpp"
#include "cards/messy_stack.hpp"
#include "cards/property_set_extensions.hpp"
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
    PileTest()
        : room([](std::function<void()>) {},
               [](const Net::Dispatcher&) -> std::unique_ptr<Net::ClientTransport> {
                   return nullptr;
               }),
          scope(engine) {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        Net::CallbackComponent::InstallClient(&room);
        App::RoomScene::PlaceholderSprites();
        App::RoomScene::RegisterCardTemplate();
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        room.SetNickname("me");
        room.SetOfflineMode(true);
        room.Connect("2");
    }
    ~PileTest() override { engine.GetScene().DestroyAll(); }

    void EnterRoom(Net::PropertySet props) {
        Net::RoomOptions options;
        options.properties = std::move(props);
        ASSERT_TRUE(room.CreateRoom(std::nullopt, options));
    }

    // An inactive pile object, so that fields can be set before it first activates.
    template <class T = Cards::CardStack>
    T* Pile(const std::string& name, int slots = 0, bool shown = true) {
        auto* object = Platform::GameObject::Create(name, canvas);
        object->SetActive(false);
        auto* pile = object->AddComponent<T>();
        pile->AreCardsShown = shown;
        for (int i = 0; i < slots; ++i)
            pile->Slots.push_back(
                Platform::GameObject::Create(name + "Slot" + std::to_string(i), object));
        return pile;
    }

    static std::vector<std::string> Names(const Cards::CardStack& pile) {
        std::vector<std::string> names;
        for (const Cards::Card* card : pile.Cards)
            names.push_back(card->Owner().Name());
        return names;
    }

    Net::RoomClient room;
    Platform::Engine engine;
    Platform::EngineScope scope;
    Platform::GameObject* canvas = nullptr;
};

TEST_F(PileTest, FillsItselfFromItsPropertyInOrderWithFacesAsThePileShowsThem) {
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
    deck->Text = Platform::GameObject::Create("Score", canvas)->AddComponent<Platform::Text>();
    deck->Text->SetText("12");
    deck->Owner().SetActive(true);
    ASSERT_NE(Games::GameBase::GetCard("0-1"), nullptr);
    deck->Owner().SetActive(false);
    EXPECT_TRUE(deck->Cards.empty());
    EXPECT_EQ(deck->Text->GetText(), "");
    EXPECT_EQ(Games::GameBase::GetCard("0-1"), nullptr);
    // Every activation rebuilds the pile from the room.
    deck->Owner().SetActive(true);
    EXPECT_THAT(Names(*deck), testing::ElementsAre("0-1", "0-2"));
}

TEST_F(PileTest, FixedSlotsFillInOrderAndAFreedSlotIsTakenFirst) {
    EnterRoom({});
    auto* pile = Pile("Board", 3);
    pile->Owner().SetActive(true);
    auto* first = pile->ReserveSlot();
    auto* second = pile->ReserveSlot();
    auto* third = pile->ReserveSlot();
    EXPECT_EQ(first, pile->Slots[0]);
    EXPECT_EQ(second, pile->Slots[1]);
    EXPECT_EQ(third, pile->Slots[2]);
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
    auto routine = card->InstantMove(*board);
    auto* runner = canvas->AddComponent<Platform::Component>();
    runner->StartRoutine(std::move(routine));
    EXPECT_EQ(card->Owner().Parent(), board->Slots[0]);
    EXPECT_TRUE(hand->IsSlotFree(hand->Slots[0]));
    EXPECT_EQ(hand->ReserveSlot(), hand->Slots[0]);
}

TEST_F(PileTest, AMessyPileReusesThePlaceACardLeftAndScattersNewOnes) {
    EnterRoom({});
    auto* pile = Pile<Cards::MessyStack>("Board");
    pile->Owner().SetActive(true);
    auto* a = pile->ReserveSlot();
    auto* b = pile->ReserveSlot();
    ASSERT_NE(a, b);
    const auto where = a->Transform().LocalPosition();
    const auto angle = a->Transform().LocalRotation();
    pile->ReleaseSlot(a);
    EXPECT_EQ(pile->PooledSlots(), 1u);
    auto* again = pile->ReserveSlot();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Transform().LocalPosition(), where);
    EXPECT_EQ(again->Transform().LocalRotation(), angle);
    EXPECT_EQ(again->GetSiblingIndex(), static_cast<int>(pile->Owner().ChildCount()) - 1)
        << "drawn above the others";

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
    none->CountText->SetText("x");
    empty->Owner().SetActive(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(none->CountText->GetText(), "");
}

TEST_F(PileTest, APileIsRecordedAsItsCardNamesInListOrder) {
    EnterRoom({{"Hand2", Strings{"0-1", "3-12", "2-0"}}});
    auto* hand = Pile("Hand2");
    auto* board = Pile("Board");
    hand->Owner().SetActive(true);
    board->Owner().SetActive(true);
    Net::PropertySet props{{"Hand2", 0}};
    Extensions::PropertySetExtensions::Add(props, *hand);
    Extensions::PropertySetExtensions::Add(props, *board);
    EXPECT_EQ(props.at("Hand2"), Net::Value(Strings{"0-1", "3-12", "2-0"}));
    EXPECT_EQ(props.at("Board"), Net::Value(Strings{}));
}

}  // namespace
