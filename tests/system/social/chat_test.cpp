/*
 * Plays chat between two seated clients, from taps on the input and send button to the message
 * lists, log lines and chat icon on both sides. Messages travel as room calls, so the tests run
 * the world for a while before looking at the result. Further tests send forged and malformed
 * calls directly, and follow the chat through leaving a room, entering the next one and playing
 * offline. The chat panel is tried both inside the room screen and beside it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "system/social/social_world.hpp"

namespace {

using Social::Client;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Helpers that act and look as one client's user would; the list and the icon are read per client,
// since each has its own.
class ChatTest : public Social::Fixture {
  protected:
    std::vector<std::string> Shown(Client& c) {
        return c.In([&] { return c.chat.Chat->Messages(); });
    }
    std::string Icon(Client& c) {
        auto sprite = c.chat.Chat->ChatImage->GetSprite();
        // An icon without a sprite reads as an empty name, so a failed comparison shows up as text
        // instead of a null access.
        return sprite ? sprite->name : "";
    }
    // The input is tapped first so that the typed text goes to it, and the send button is tapped
    // last.
    void Write(Client& c, const std::string& text) {
        Tap(c, c.chat.Input);
        Type(c, text);
        Tap(c, c.chat.SendButton);
    }
};

TEST_F(ChatTest, MessagesReachEveryoneTheSenderIncluded) {
    Client& ana = AddClient("Ana");
    Client& ben = AddClient("Ben");
    SeatTwo(ana, ben);

    Tap(ana, ana.chat.Toggle);
    ASSERT_TRUE(ana.chat.Chat->IsOpen());
    // If this empty send went out, the lists below would hold an extra entry.
    Tap(ana, ana.chat.SendButton);  // nothing written yet: nothing goes out
    Write(ana, "hello there");
    // Sending empties the input at once, before the message has come back.
    EXPECT_EQ(ana.chat.Input->GetText(), "");
    RunFor(0.5);

    EXPECT_THAT(Shown(ana), ElementsAre("Ana: hello there"));
    EXPECT_THAT(Shown(ben), ElementsAre("Ana: hello there"));
    EXPECT_TRUE(ben.Logged("CHAT: Ana wrote: hello there"));
    EXPECT_TRUE(ana.Logged("CHAT: Ana wrote: hello there"));

    // Ben's panel is closed: the icon shows the unread mark until the panel opens.
    EXPECT_EQ(Icon(ana), "chat");
    // Both clients got the same message; only the closed panel marks it as unread.
    EXPECT_EQ(Icon(ben), "chat_unread");
    Tap(ben, ben.chat.Toggle);
    EXPECT_TRUE(ben.chat.Chat->IsOpen());
    EXPECT_EQ(Icon(ben), "chat");

    Write(ben, "hi Ana");
    RunFor(0.5);
    EXPECT_THAT(Shown(ana), ElementsAre("Ana: hello there", "Ben: hi Ana"));
    EXPECT_THAT(Shown(ben), ElementsAre("Ana: hello there", "Ben: hi Ana"));
}

// The claimed name has to match the client that made the call. The call goes to everyone, so Ben's
// own list is checked as well as Ana's.
TEST_F(ChatTest, AMessageInAnotherSeatsNameIsShownNowhere) {
    Client& ana = AddClient("Ana");
    Client& ben = AddClient("Ben");
    SeatTwo(ana, ben);

    // Ben's client puts Ana's name on its message, then sends malformed ones.
    ben.room->CallAll("ReceiveMessage", {Net::Value("I give up"), Net::Value("Ana")});
    ben.room->CallAll("ReceiveMessage", {Net::Value("no name")});
    // The name is right this time, but the text is a number, so the message is still dropped.
    ben.room->CallAll("ReceiveMessage", {Net::Value(3), Net::Value("Ben")});
    RunFor(0.5);

    EXPECT_THAT(Shown(ana), IsEmpty());
    EXPECT_THAT(Shown(ben), IsEmpty());
    // Rejected messages leave no chat line in the log and no unread mark on the icon.
    EXPECT_FALSE(ana.Logged("CHAT:"));
    EXPECT_EQ(Icon(ana), "chat");
}

TEST_F(ChatTest, LeavingClearsTheListAndTheNextRoomStartsClosed) {
    Client& ana = AddClient("Ana");
    Client& ben = AddClient("Ben");
    SeatTwo(ana, ben);
    Tap(ben, ben.chat.Toggle);
    Write(ben, "bye");
    ASSERT_TRUE(RunUntil([&] { return Shown(ana).size() == 1; }, 2));

    ana.In([&] {
        ana.scene.Rum->LeaveRoom();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return !ana.scene.Screen->ActiveSelf(); }, 5));
    Step();
    EXPECT_THAT(Shown(ana), IsEmpty());

    // A new room is created only once the client has left the old one and is back in the lobby.
    ASSERT_TRUE(RunUntil([&] { return ana.inLobby && ana.CurrentRoom() == nullptr; }, 5));
    Create(ana, "second", 2);
    Step();
    EXPECT_THAT(Shown(ana), IsEmpty());
    EXPECT_FALSE(ana.chat.Chat->IsOpen());
    // The toggle must be back even though the panel stays closed.
    EXPECT_TRUE(ana.chat.Toggle->Owner().ActiveSelf());
}

TEST_F(ChatTest, OfflineThereIsNoChatToggle) {
    Client& solo = AddClient("Solo", true);
    Create(solo, "offline", 2);
    Step();
    EXPECT_FALSE(solo.chat.Toggle->Owner().ActiveSelf());
}

// Here the panel is not a child of the room screen, so hiding the screen does not hide it; panel
// and toggle have to be switched off, and on again, by themselves.
TEST_F(ChatTest, AChatBesideTheRoomScreenClosesWithItAndReturnsWithTheNextRoom) {
    Client& ana = AddClient("Ana", false, true);
    Client& ben = AddClient("Ben");
    SeatTwo(ana, ben);
    // Guards the setup: with the panel inside the screen this test would prove nothing new.
    ASSERT_FALSE(ana.chat.Panel->IsChildOf(*ana.scene.Screen));
    Tap(ben, ben.chat.Toggle);
    Write(ben, "bye");
    ASSERT_TRUE(RunUntil([&] { return Shown(ana).size() == 1; }, 2));

    ana.In([&] {
        ana.scene.Rum->LeaveRoom();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return !ana.scene.Screen->ActiveSelf(); }, 5));
    Step();
    EXPECT_FALSE(ana.chat.Panel->ActiveSelf());
    EXPECT_FALSE(ana.chat.Toggle->Owner().ActiveSelf()) << "no chat toggle over the lobby";
    EXPECT_THAT(Shown(ana), IsEmpty());

    ASSERT_TRUE(RunUntil([&] { return ana.inLobby && ana.CurrentRoom() == nullptr; }, 5));
    Create(ana, "second", 2);
    Step();
    EXPECT_TRUE(ana.chat.Panel->ActiveSelf());
    EXPECT_TRUE(ana.chat.Toggle->Owner().ActiveSelf());
    EXPECT_FALSE(ana.chat.Chat->IsOpen());
}

}  // namespace
