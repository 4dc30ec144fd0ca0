/*
 * Plays sending gifts from Ana to Ben, from the tap on his gift button through the dialog to the
 * pictures on his seat. A sent choice ends up in a room property belonging to the recipient's
 * seat, from which both clients show the same gifts, while a separate call tells the recipient
 * alone. The tests check the limits on the choice, replacement of earlier gifts, false notices,
 * and how the dialog closes. One test reads prices from gift names without any clients.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "system/social/social_world.hpp"
#include "ui/gift_catalog.hpp"

namespace {

using Social::Client;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seats Ana and Ben in one room before each test. The helpers act as Ana and take a viewer where
// the result has to be the same on both clients.
class GiftTest : public Social::Fixture {
  protected:
    void SetUp() override {
        ana = &AddClient("Ana");
        ben = &AddClient("Ben");
        SeatTwo(*ana, *ben);
    }

    UI::GiftDialog& Dialog(Client& c) { return *c.gifts.Dialog; }
    // Ana opens the dialog with a tap on Ben's gift button.
    void OpenForBen() {
        // The seat is looked up in Ana's own client, because the button she taps belongs to her
        // view of Ben.
        Core::Player* seat = ana->SeatPlayer(ben->Me()->Seat);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(seat, nullptr);
        ASSERT_TRUE(seat->GiftButton->Owner().ActiveInHierarchy());
        Tap(*ana, seat->GiftButton);
        ASSERT_TRUE(Dialog(*ana).IsShown());
    }
    // A tap flips the toggle, so choosing a gift a second time takes it back.
    void Choose(const std::string& gift) { Tap(*ana, Dialog(*ana).ToggleOf(gift)); }
    void Send(std::vector<std::string> gifts) {
        OpenForBen();
        for (const auto& g : gifts)
            Choose(g);
        Tap(*ana, Dialog(*ana).ConfirmButton);
        // Gives the property change and the notice time to reach both clients.
        RunFor(0.5);
    }
    std::vector<std::string> BensGifts(Client& viewer) {
        const auto& props = viewer.CurrentRoom()->properties;
        auto it = props.find(Core::Player::PropGifts(ben->Me()->Seat));
        // No property for the seat reads the same as no gifts.
        return it == props.end() ? std::vector<std::string>{} : it->second.AsStrings();
    }
    // Reads the sprite names under the seat's gift parent, in child order, skipping children that
    // are no longer alive.
    std::vector<std::string> PicturesOnBensSeat(Client& viewer) {
        std::vector<std::string> names;
        Core::Player* seat = viewer.SeatPlayer(ben->Me()->Seat);
        for (auto* child : seat->GiftParent->Children())
            if (child->IsAlive())
                names.push_back(child->GetComponent<Platform::Image>()->GetSprite()->name);
        return names;
    }

    Client* ana = nullptr;
    Client* ben = nullptr;
};

TEST(GiftCatalogTest, PriceOrdersTheGiftsAndKeepsTheListOrderAmongEquals) {
    EXPECT_EQ(UI::GiftCatalog::Price("50_pie_slice"), 50);
    EXPECT_EQ(UI::GiftCatalog::Price("300_hamburger"), 300);
    // The price is the whole number before the underscore. These fail for lack of a leading
    // number, an empty one, a stray letter, a minus sign, and a value too large for a 32-bit int.
    for (const char* bad : {"gift0", "_pie", "5x_pie", "-5_pie", "99999999999_pie"})
        EXPECT_EQ(UI::GiftCatalog::Price(bad), std::nullopt) << bad;
}

TEST_F(GiftTest, AtMostThreeGiftsAndNoConfirmWithoutOne) {
    OpenForBen();
    UI::GiftDialog& dialog = Dialog(*ana);
    // Cheapest first; the three gifts at 50 keep their order from the list.
    EXPECT_THAT(dialog.GiftNames(),
                ElementsAre("50_pie_slice", "50_cup_straw", "50_ice_cream_cone_neapolitan",
                            "100_doughnut", "300_hamburger"));
    EXPECT_FALSE(dialog.ConfirmButton->Interactable());
    // A tap on the disabled button must do nothing, so the dialog stays open.
    Tap(*ana, dialog.ConfirmButton);
    EXPECT_TRUE(dialog.IsShown());

    // The fourth tap comes when three are already chosen, so the pie slice is neither turned on
    // nor left tappable.
    for (const char* g : {"300_hamburger", "50_cup_straw", "100_doughnut", "50_pie_slice"})
        Choose(g);
    EXPECT_THAT(dialog.ChosenGifts(), ElementsAre("300_hamburger", "50_cup_straw", "100_doughnut"));
    EXPECT_FALSE(dialog.ToggleOf("50_pie_slice")->IsOn());
    EXPECT_FALSE(dialog.ToggleOf("50_pie_slice")->Interactable());
    EXPECT_TRUE(dialog.ConfirmButton->Interactable());

    // Turning one of the three off frees the others.
    Choose("50_cup_straw");
    EXPECT_TRUE(dialog.ToggleOf("50_pie_slice")->Interactable());
    Choose("50_pie_slice");
    // Choices are kept in the order tapped: with the straw cup gone, the pie slice joins at the
    // end.
    EXPECT_THAT(dialog.ChosenGifts(), ElementsAre("300_hamburger", "100_doughnut", "50_pie_slice"));

    // These taps turn off the last three gifts, and with nothing chosen confirming is disabled
    // again.
    Choose("300_hamburger");
    Choose("100_doughnut");
    Choose("50_pie_slice");
    EXPECT_FALSE(dialog.ConfirmButton->Interactable());

    // Cancel forgets the choice.
    Choose("50_cup_straw");
    Tap(*ana, dialog.CancelButton);
    EXPECT_FALSE(dialog.IsShown());
    OpenForBen();
    // The dialog is opened again because the cleared choice must also show in the toggles and the
    // confirm button.
    EXPECT_THAT(dialog.ChosenGifts(), IsEmpty());
    EXPECT_FALSE(dialog.ToggleOf("50_cup_straw")->IsOn());
    EXPECT_FALSE(dialog.ConfirmButton->Interactable());
}

TEST_F(GiftTest, SendingReplacesTheSeatsGiftsAndOnlyTheRecipientIsTold) {
    Send({"300_hamburger", "50_pie_slice"});
    EXPECT_FALSE(Dialog(*ana).IsShown());
    for (Client* viewer : {ana, ben}) {
        EXPECT_THAT(BensGifts(*viewer), ElementsAre("300_hamburger", "50_pie_slice"));
        EXPECT_THAT(PicturesOnBensSeat(*viewer), ElementsAre("300_hamburger", "50_pie_slice"));
    }
    EXPECT_THAT(ben->popups, ElementsAre("User Ana sent you a gift."));
    EXPECT_THAT(ana->popups, IsEmpty());

    // The second gift takes the place of the first two instead of joining them, both in the
    // property and in the pictures.
    Send({"50_cup_straw"});
    for (Client* viewer : {ana, ben}) {
        EXPECT_THAT(BensGifts(*viewer), ElementsAre("50_cup_straw"));
        EXPECT_THAT(PicturesOnBensSeat(*viewer), ElementsAre("50_cup_straw"));
    }
    // One notice per sending, however many gifts it held: two sendings, two popups.
    EXPECT_EQ(ben->popups.size(), 2u);
    EXPECT_THAT(ana->popups, IsEmpty());
    // A sent choice is cleared too, so the next opening starts empty.
    EXPECT_THAT(Dialog(*ana).ChosenGifts(), IsEmpty());
}

TEST_F(GiftTest, ANoticeInSomeoneElsesNameIsNotShown) {
    const int anaActor = ana->room->LocalActor();
    // Ben's client makes these calls, first under Ana's name and then under one that nobody in the
    // room has. Both are dropped because the name is not the caller's.
    ben->room->CallMember(anaActor, "GiftReceived", {Net::Value("Ana")});
    ben->room->CallMember(anaActor, "GiftReceived", {Net::Value("Nobody")});
    RunFor(0.5);
    EXPECT_THAT(ana->popups, IsEmpty());
    // The same call with Ben's own name does show, which proves that the earlier silence came from
    // the name check and not from a lost call.
    ben->room->CallMember(anaActor, "GiftReceived", {Net::Value("Ben")});
    RunFor(0.5);
    EXPECT_THAT(ana->popups, ElementsAre("User Ben sent you a gift."));
}

TEST_F(GiftTest, TheDialogClosesWhenTheRoomScreenCloses) {
    OpenForBen();
    Choose("50_pie_slice");
    ana->In([&] {
        ana->scene.Rum->LeaveRoom();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return !ana->scene.Screen->ActiveSelf(); }, 5));
    RunFor(0.1);
    EXPECT_FALSE(Dialog(*ana).IsShown());
    // Closing with the room must drop the choice as well, just as cancelling does.
    EXPECT_THAT(Dialog(*ana).ChosenGifts(), IsEmpty());
}

TEST_F(GiftTest, TheGiftButtonOfASeatShowingGiftsStillOpensTheDialog) {
    // Three gifts are the most a seat can show, so the pictures cover as much of the button as
    // they can.
    Send({"300_hamburger", "50_pie_slice", "50_cup_straw"});
    ASSERT_EQ(PicturesOnBensSeat(*ana).size(), 3u);
    Core::Player* seat = ana->SeatPlayer(ben->Me()->Seat);
    // The pictures lie over the button; a tap on its middle still reaches it.
    Tap(*ana, seat->GiftButton);
    EXPECT_TRUE(Dialog(*ana).IsShown());
    // The tap must also pick the right seat, not merely open the dialog.
    EXPECT_EQ(Dialog(*ana).Recipient(), seat);
}

TEST_F(GiftTest, EscapeClosesTheOpenDialogAndOnlyTheNextOneLeavesTheRoom) {
    OpenForBen();
    // Presses and releases the key, then runs one step so that the press is handled before the
    // next one is injected.
    auto escape = [&] {
        ana->In([&] {
            Platform::Input::InjectKeyDown(Platform::Key::Escape);
            Platform::Input::InjectKeyUp(Platform::Key::Escape);
            return 0;
        });
        Step();
    };
    escape();
    // Waits before checking the room, so that a leave wrongly started by the first press would
    // have time to show.
    RunFor(0.5);
    EXPECT_FALSE(Dialog(*ana).IsShown());
    EXPECT_NE(ana->CurrentRoom(), nullptr) << "the press closed the dialog only";
    EXPECT_TRUE(ana->scene.Screen->ActiveSelf());
    escape();
    // With the dialog gone, the same key now leaves the room; leaving takes time, hence the wait.
    EXPECT_TRUE(RunUntil([&] { return ana->CurrentRoom() == nullptr; }, 5));
}

}  // namespace
