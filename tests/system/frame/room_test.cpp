/*
 * Checks the life of a room as its users meet it: seating, the start of a game, the change of
 * master, advertisements, the ways out, the name shown, the pace and gift popups. Offline rooms
 * have one user and bots and can be opened directly, while networked rooms must wait for the room
 * and for the claimed seats to come back. Steps of the world separate an input from its effect,
 * and the expectations read the client's own table and dialogs inside In. Some tests also search
 * the captured log, which the shared fixture switches on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "cards/card_time.hpp"
#include "core/shared.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "system/frame/room_world.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/popup.hpp"

namespace {

using World::Client;

bool Shown(const Platform::Component* c) {
    return c->Owner().ActiveSelf();
}

class RoomTest : public World::Fixture {
  protected:
    // Opens the screen right after CreateRoom with no wait between them, so an offline client must
    // be in its room at once. The networked tests wait for CurrentRoom first.
    Client& OfflineRoom(int size) {
        Client& me = AddClient("me", 0, true);
        me.room->Connect("2");
        EXPECT_TRUE(me.room->CreateRoom(std::nullopt, Options(size)));
        Open(me);
        return me;
    }
};

TEST_F(RoomTest, AnOfflineRoomSeatsTheUserAndPutsBotsOnEveryOtherSeat) {
    Client& me = OfflineRoom(4);
    me.In([&] {
        auto& players = Core::RoomTable::Players();
        ASSERT_EQ(players.size(), 4u);
        ASSERT_NE(Core::RoomTable::Me(), nullptr);
        std::set<int> seats;
        for (Core::Player* p : players) {
            seats.insert(p->Seat);
            // Compares two booleans, so it fails both for a human on another seat and for a user
            // marked as a bot.
            EXPECT_EQ(p->Bot, p != Core::RoomTable::Me()) << "seat " << p->Seat;
        }
        EXPECT_EQ(seats, (std::set<int>{0, 1, 2, 3}));
        EXPECT_EQ(Core::RoomTable::CardTime(), 0.6f);
        EXPECT_EQ(Core::RoomTable::BotTime(), 1.5f);
    });
    // The start of play and the sorting by seat are checked only after this short run; just after
    // opening, the seats are compared as a set, without order.
    RunFor(0.1);
    me.In([&] {
        EXPECT_TRUE(Core::RoomTable::Playing());
        for (size_t i = 0; i < Core::RoomTable::Players().size(); ++i)
            EXPECT_EQ(Core::RoomTable::Players()[i]->Seat, static_cast<int>(i)) << "sorted by seat";
    });
    EXPECT_TRUE(me.engine->LogSink().Contains("event Room|TinyTable|Bots4 - 3"));
    // Eight cards are laid in a game. Six come from bots that wait 1.5 seconds each, about 9
    // seconds before card moves and the pause at the end, so 120 leaves ample room.
    EXPECT_TRUE(RunUntil([&] { return me.game->endsPlayed >= 1; }, 120)) << "a whole game";
    me.In([&] {
        // Alone with bots: the advertisement requested at the start is shown after the game.
        ASSERT_NE(Core::Rum::Current().shownAd, nullptr);
        // The tiny game raises endsPlayed and calls ShowAd in the same step, so the advertisement
        // is already up when the wait returns.
        EXPECT_TRUE(Core::Rum::Current().shownAd->Interstitial().IsShowing());
        EXPECT_NE(Core::Rum::Current().ad, nullptr) << "and the next one is on its way";
    });
}

TEST_F(RoomTest, TwoUsersClaimingOneSeatEndOnDifferentSeats) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    Client& c = AddClient("c");
    OpenRoom("r", 4, {&a});
    b.room->JoinRoom("r");
    c.room->JoinRoom("r");
    ASSERT_TRUE(RunUntil([&] { return b.CurrentRoom() && c.CurrentRoom(); }, 5));
    // Both must know that seat 0 is taken before they open the room; otherwise they could ask for
    // seat 0 and the race would not be between the two of them.
    ASSERT_TRUE(RunUntil(
        [&] { return b.Props().contains("player0-ID") && c.Props().contains("player0-ID"); }, 5));
    // Both open the room in the same frame and ask for the same first free seat.
    Open(b);
    Open(c);
    // Proves that the claims really collide, without which the rest of the test would pass for
    // nothing.
    EXPECT_EQ(b.Rum().SeatRequested(), c.Rum().SeatRequested());
    ASSERT_TRUE(RunUntil(
        [&] {
            return b.In([] { return Core::RoomTable::Me() != nullptr; }) &&
                   c.In([] { return Core::RoomTable::Me() != nullptr; });
        },
        5));
    const int seatB = b.In([] { return Core::RoomTable::Me()->Seat; });
    const int seatC = c.In([] { return Core::RoomTable::Me()->Seat; });
    EXPECT_NE(seatB, seatC);
    // a holds 0, so the two rivals must share out 1 and 2. A set drops duplicates, so two users on
    // one seat would make it too small.
    EXPECT_EQ((std::set<int>{0, seatB, seatC}), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(RunUntil(
        [&] {
            for (Client* x : {&a, &b, &c})
                if (x->In([] { return Core::RoomTable::Players().size(); }) != 3u)
                    return false;
            return true;
        },
        5))
        << "every client sees the three seats";
}

TEST_F(RoomTest, ABotAddedBeforeTheMastersOwnClaimLandsTakesAnotherSeat) {
    Client& a = AddClient("a");
    ASSERT_TRUE(a.room->CreateRoom("r", Options(4)));
    ASSERT_TRUE(RunUntil([&] { return a.CurrentRoom() != nullptr; }, 30));
    // The room screen sends the claim of seat 0; the click comes before the answer.
    a.In([&] {
        // Opening and pressing happen inside one In, so no step of the network can deliver the
        // answer between them.
        a.scene.Open();
        ASSERT_EQ(a.Rum().SeatRequested(), 0);
        ASSERT_TRUE(Shown(a.scene.AddBotButton));
        a.scene.AddBotButton->Press();
    });
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size(); }) == 2; }, 5))
        << "the bot's claim and the master's own both went through";
    RunFor(0.5);
    a.In([&] {
        ASSERT_NE(Core::RoomTable::Me(), nullptr);
        EXPECT_EQ(Core::RoomTable::Me()->Seat, 0);
        std::set<int> botSeats;
        for (Core::Player* p : Core::RoomTable::Players())
            if (p->Bot)
                botSeats.insert(p->Seat);
        // The master's pending claim must count as taken: the bot goes to 1 and not to 0, although
        // seat 0 still looks free in the room.
        EXPECT_EQ(botSeats, (std::set<int>{1}));
    });
}

TEST_F(RoomTest, TheMasterGoingToSleepHandsItsRoleToAnotherHuman) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    OpenRoom("r", 4, {&a, &b});
    RunFor(1);
    ASSERT_TRUE(a.room->IsMasterClient());
    a.In([&] {
        // Pausing stands for the device going to sleep; a never leaves the room, so the role has
        // to move without a departure.
        a.engine->Pause(true);
        return 0;
    });
    EXPECT_TRUE(RunUntil([&] { return b.room->IsMasterClient(); }, 2));
    b.In([&] { EXPECT_TRUE(Shown(b.scene.AddBotButton)); });
}

TEST_F(RoomTest, EscapeClosesTheAdvertisementAndLeavingTheRoomTakesItAway) {
    Client& me = OfflineRoom(4);
    // Looks the object up afresh at each call, because it is destroyed and made again during the
    // test and a kept pointer would dangle.
    const auto advertisement = [&] {
        return me.In([] { return Platform::GameObject::Find("Interstitial"); });
    };
    ASSERT_TRUE(RunUntil([&] { return me.game->endsPlayed >= 1; }, 120));
    ASSERT_NE(advertisement(), nullptr);

    me.In([] { Platform::Input::InjectKeyDown(Platform::Key::Escape); });
    Step();
    // The key must be released, or it would still be held during the next game.
    me.In([] { Platform::Input::InjectKeyUp(Platform::Key::Escape); });
    Step();
    EXPECT_EQ(advertisement(), nullptr) << "Escape closes the advertisement";
    EXPECT_NE(me.CurrentRoom(), nullptr) << "and nothing behind it: the room stays";
    EXPECT_TRUE(me.scene.Screen->ActiveSelf());

    // The table kept playing behind the advertisement; the end of the second game brings up a new
    // one.
    ASSERT_TRUE(RunUntil([&] { return me.game->endsPlayed >= 2; }, 120));
    ASSERT_NE(advertisement(), nullptr);
    me.In([&] {
        // Without this setting the exit button would open a dialog, and the room would still be
        // there after the step.
        Core::Shared::Instance()->SetHasConfirmation(false);
        me.scene.ExitButton->Press();
    });
    Step();
    EXPECT_EQ(me.CurrentRoom(), nullptr);
    EXPECT_EQ(advertisement(), nullptr) << "the advertisement left with the room";
}

TEST_F(RoomTest, WithConfirmationTheExitAsksAndCancelStaysInTheRoom) {
    Client& me = OfflineRoom(2);
    me.In([&] {
        Core::Shared::Instance()->SetHasConfirmation(true);
        me.scene.ExitButton->Press();
        // The templates give the dialog that the press has just opened; later calls reach the same
        // one, so its state can be followed from step to step.
        UI::ConfirmDialog* dialog = UI::DialogTemplates::ConfirmDialog();
        ASSERT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->ContentText->GetText(), "Do you want to leave the room?");
        EXPECT_EQ(dialog->ConfirmText->GetText(), "LEAVE");
        dialog->Cancel();
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_NE(me.CurrentRoom(), nullptr);
        EXPECT_TRUE(me.scene.Screen->ActiveSelf());

        // The back key asks too; with the dialog open the key closes the dialog only.
        Platform::Input::InjectKeyDown(Platform::Key::Escape);
    });
    Step();
    me.In([&] {
        // Released and pressed again before the next step: without the release the second Escape
        // would be no new press.
        Platform::Input::InjectKeyUp(Platform::Key::Escape);
        EXPECT_TRUE(UI::DialogTemplates::ConfirmDialog()->IsShown());
        Platform::Input::InjectKeyDown(Platform::Key::Escape);
    });
    Step();
    // One more frame after the dialog has closed, so that a key press also taken for the room
    // would show by opening it again.
    Step();
    me.In([&] {
        EXPECT_FALSE(UI::DialogTemplates::ConfirmDialog()->IsShown());
        EXPECT_NE(me.CurrentRoom(), nullptr);
        me.scene.ExitButton->Press();
        // Confirm acts within the call; the room is already gone when the checks below run, with
        // no step between.
        UI::DialogTemplates::ConfirmDialog()->Confirm();
    });
    EXPECT_EQ(me.CurrentRoom(), nullptr);
    EXPECT_FALSE(me.scene.Screen->ActiveSelf());
}

TEST_F(RoomTest, WithoutConfirmationTheExitLeavesAtOnce) {
    Client& me = OfflineRoom(2);
    bool lobby = false;
    me.In([&] {
        // Subscribed before the press, because the event comes during it and a later subscriber
        // would miss it.
        Core::Rum::SwitchToLobby().Subscribe([&] { lobby = true; });
        Core::Shared::Instance()->SetHasConfirmation(false);
        me.scene.ExitButton->Press();
    });
    EXPECT_EQ(me.CurrentRoom(), nullptr);
    EXPECT_TRUE(lobby);
}

// The last field is the text expected on screen; an empty one means that the name is withheld.
struct NameCase {
    bool visible;
    std::string name;
    std::string shown;
};

class RoomNameTest : public World::Fixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RoomNameTest, OnlyAShortPrivateNameIsShown) {
    Client& a = AddClient("a");
    OpenRoom(GetParam().name, 2, {&a}, GetParam().visible);
    EXPECT_EQ(a.scene.RoomText->GetText(), GetParam().shown);
}

// The limit lies between 19 and 20 characters. The accented names catch a count in bytes: the one
// of 14 letters takes 20 bytes and the one of 19 letters takes 38, yet both must be shown.
INSTANTIATE_TEST_SUITE_P(
    Names, RoomNameTest,
    testing::Values(NameCase{false, "secret", "secret"}, NameCase{true, "public", ""},
                    NameCase{false, "nineteen-characters", "nineteen-characters"},
                    NameCase{false, "twenty-characters-xy", ""},
                    // Counted in characters: 14 and 19 letters, many of two bytes each.
                    NameCase{false, "Žužkoščipalčič", "Žužkoščipalčič"},
                    NameCase{false, "ščćžđšččćžđšččćžđšč", "ščćžđšččćžđšččćžđšč"},
                    NameCase{false, "ščćžđšččćžđšččćžđščž", ""}));

}  // namespace

namespace {

struct PaceCase {
    int size, speed;
    float cardTime, botTime;
};

class PaceTest : public World::Fixture, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, TheRoomsPaceSetsTheCardAndBotTimes) {
    const PaceCase pace = GetParam();
    Client& me = AddClient("me", 0, true);
    me.room->Connect("2");
    auto options = Options(pace.size);
    // Must be set before CreateRoom, since the pace is read from the room's properties.
    options.properties["speed"] = pace.speed;
    ASSERT_TRUE(me.room->CreateRoom(std::nullopt, options));
    Open(me);
    me.In([&] {
        EXPECT_EQ(Core::RoomTable::Speed(), pace.speed);
        EXPECT_EQ(Core::RoomTable::CardTime(), pace.cardTime);
        EXPECT_EQ(Cards::CardTime::Get(), pace.cardTime) << "what the card moves use";
        EXPECT_EQ(Core::RoomTable::BotTime(), pace.botTime);
    });
}

// Speed 1 halves the card time from 0.6 to 0.3 at both table sizes. The bot time falls from 1.5 to
// 1.0 with four seats but stays at 0.5 with two.
INSTANTIATE_TEST_SUITE_P(Paces, PaceTest,
                         testing::Values(PaceCase{4, 0, 0.6f, 1.5f}, PaceCase{4, 1, 0.3f, 1.0f},
                                         PaceCase{2, 0, 0.6f, 0.5f}, PaceCase{2, 1, 0.3f, 0.5f}));

class RoomGiftTest : public World::Fixture {};

TEST_F(RoomGiftTest, AGiftPopupShowsOnlyInTheSendersOwnNameForThreeSeconds) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    OpenRoom("r", 4, {&a, &b});
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size(); }) == 2; }, 5));
    b.room->CallMember(a.room->LocalActor(), "GiftReceived", {"a"});  // pretends to be a
    b.room->CallMember(a.room->LocalActor(), "GiftReceived", {"b"});
    RunFor(1);
    a.In([&] {
        std::vector<std::string> popups;
        for (UI::Popup* popup : Platform::GameObject::FindObjectsOfType<UI::Popup>())
            popups.push_back(popup->Label->GetText());
        // Exactly one popup: the call naming a came from b, so the name did not match its sender
        // and was dropped.
        EXPECT_THAT(popups, testing::ElementsAre("User b sent you a gift."));
    });
    // The popup arrived within the first second, so four seconds in all are more than its three,
    // network delay included.
    RunFor(3);
    EXPECT_TRUE(a.In([] { return Platform::GameObject::FindObjectsOfType<UI::Popup>().empty(); }))
        << "gone after three seconds";
}

TEST_F(RoomGiftTest, AMemberNicknamedLikeABotCannotSendInABotsName) {
    Client& a = AddClient("a");
    Client& impostor = AddClient("-1");
    OpenRoom("r", 4, {&a});
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Me(); }) != nullptr; }, 5));
    a.In([&] { a.scene.AddBotButton->Press(); });
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size(); }) == 2; }, 5));
    // Returned as a copy, so the name stays usable outside In.
    const std::string botName = a.In([] {
        for (Core::Player* p : Core::RoomTable::Players())
            if (p->Bot)
                return p->Username;
        return std::string();
    });
    // An empty name would make the call below prove nothing about bots.
    ASSERT_FALSE(botName.empty());
    // In the room but never seated (its room screen stays closed).
    ASSERT_TRUE(impostor.room->JoinRoom("r"));
    ASSERT_TRUE(RunUntil([&] { return impostor.CurrentRoom() != nullptr; }, 5));
    // The name does belong to a seated player, so it must be refused because of who sent it, not
    // because it is unknown.
    impostor.room->CallMember(a.room->LocalActor(), "GiftReceived", {Net::Value(botName)});
    RunFor(1);
    a.In([&] { EXPECT_TRUE(Platform::GameObject::FindObjectsOfType<UI::Popup>().empty()); });
    EXPECT_TRUE(a.engine->LogSink().Contains("Ignored a gift from -1"));
}

}  // namespace
