// The connection: reconnecting after a loss, and offline play in between.

#include <string>
#include <variant>

#include "core/room_return.hpp"
#include "system/lobby/lobby_world.hpp"

namespace {

using LobbyWorld::Client;
using LobbyWorld::Fixture;
using LobbyWorld::StoredValues;

// Drives clients through lost connections, offline rooms and program restarts, and checks which
// screen, notice and seat each one ends up with. A test starts a client with AddClient, acts by
// clicking or by dropping the network, then lets time pass with RunFor or RunUntil before it looks
// at the result. Erasing a client from the fixture's list stands for its program ending, and the
// values it had stored are handed to the client that takes its place.
class LobbyConnection : public Fixture {};

TEST_F(LobbyConnection, ReconnectsTwoSecondsAfterEachLossWithTheNoticeShown) {
    Client& anna = AddClient("anna");
    Platform::GameObject* notice = anna.Lobby().DisconnectedNotification;
    ASSERT_FALSE(notice->ActiveSelf());
    ASSERT_TRUE(anna.room->IsConnected());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        network.DropAll();
        ASSERT_TRUE(RunUntil([&] { return notice->ActiveSelf(); }, 1));
        // The two seconds count from the moment the notice is seen, not from the drop. If that is
        // at 10.0, the client must still be offline at 11.95 and may come back from 12.0 on.
        const double lost = now;
        RunFor(1.95);
        EXPECT_FALSE(anna.room->IsConnected());
        EXPECT_TRUE(notice->ActiveSelf());
        ASSERT_TRUE(RunUntil([&] { return !notice->ActiveSelf(); }, 2));
        EXPECT_GE(now, lost + 2.0);
        EXPECT_TRUE(anna.room->IsConnected());
        // The start counts as the first lobby join, so round 1 expects 2 and round 2 expects 3. A
        // retry that joined twice would fail here.
        EXPECT_EQ(anna.lobbyJoins, round + 1);
    }
}

TEST_F(LobbyConnection, LossInsideARoomReconnectsFromTheLobby) {
    Client& anna = AddClient("anna");
    Click(anna, anna.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(anna));
    network.DropAll();
    ASSERT_TRUE(RunUntil([&] { return anna.InLobbyScreen(); }, 1));
    EXPECT_FALSE(anna.InRoomScreen());
    EXPECT_TRUE(anna.Lobby().DisconnectedNotification->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return anna.room->IsConnected(); }, 3));
    // The notice may still be up at the moment the connection is back, so a little time passes
    // before it is checked.
    RunFor(0.2);
    EXPECT_FALSE(anna.Lobby().DisconnectedNotification->ActiveSelf());
}

TEST_F(LobbyConnection, OfflineRoomEnteredAndLeftReturnsOnline) {
    Client& anna = AddClient("anna");
    Click(anna, anna.Lobby().CreateOfflineRoomButton);
    ASSERT_TRUE(InRoom(anna));
    EXPECT_TRUE(anna.room->IsOffline());
    // Three bots and the player.
    ASSERT_TRUE(
        RunUntil([&] { return anna.In([] { return Core::RoomTable::Players().size() == 4; }); }, 2));
    RunFor(0.5);
    EXPECT_TRUE(anna.InRoomScreen()) << "the online side's disconnection must not end the room";

    Click(anna, anna.roomScene.ExitButton);
    ASSERT_TRUE(RunUntil([&] { return anna.InLobbyScreen(); }, 1));
    EXPECT_FALSE(anna.room->IsOffline());
    // Taken before the wait, so that only a lobby join made after leaving the offline room can
    // satisfy it.
    const int joinsBefore = anna.lobbyJoins;
    ASSERT_TRUE(RunUntil([&] { return anna.lobbyJoins > joinsBefore; }, 2));
    EXPECT_TRUE(anna.room->IsConnected());
    RunFor(0.1);
    EXPECT_FALSE(anna.Lobby().DisconnectedNotification->ActiveSelf());

    // Online again: a random join opens a room on the server.
    Client& bert = AddClient("bert");
    Click(anna, anna.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(anna));
    Click(bert, bert.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(bert));
    EXPECT_EQ(bert.CurrentRoom()->name, anna.CurrentRoom()->name);
}

// A player's program stops in a room and starts again: the same nickname and token come from
// the settings, and the lobby takes the player back to its seat. Leaving on purpose does not.
TEST_F(LobbyConnection, AProgramThatStoppedInARoomGoesBackToItsSeatOnTheNextStart) {
    Client& anna = AddClient("anna");
    CreatePrivateRoom(anna, "den");
    ASSERT_TRUE(InRoom(anna));
    Client& ben = AddClient("ben");
    JoinByName(ben, "den");
    ASSERT_TRUE(InRoom(ben));
    ASSERT_TRUE(RunUntil([&] { return ben.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
    const int seat = ben.In([] { return Core::RoomTable::Me()->Seat; });
    const std::string nickname = ben.room->Nickname();
    // A copy, taken while the client lives: the reference ben dangles once the client is erased
    // below.
    const StoredValues stored = ben.Stored();
    ASSERT_TRUE(stored.contains(Core::RoomReturn::PrefsToken)) << "the token is kept";
    EXPECT_EQ(std::get<std::string>(stored.at(Core::RoomReturn::PrefsLastRoom)), "den");

    // The program dies: its connection goes without a leave.
    std::erase_if(clients, [&](const auto& c) { return c.get() == &ben; });
    // Anna stays behind and keeps the room open. Her member count falling to 1 shows that the lost
    // connection was noticed before the same player starts again.
    ASSERT_TRUE(RunUntil(
        [&] { return anna.CurrentRoom() != nullptr && anna.CurrentRoom()->members.size() == 1; },
        5));

    Client& again = AddClient("ben", stored);
    EXPECT_EQ(again.room->Nickname(), nickname);
    // Nothing was clicked on this client, so being in a room means the lobby went back by itself.
    ASSERT_TRUE(InRoom(again));
    EXPECT_EQ(again.CurrentRoom()->name, "den");
    ASSERT_TRUE(RunUntil([&] { return again.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
    EXPECT_EQ(again.In([] { return Core::RoomTable::Me()->Seat; }), seat) << "its own seat";

    Click(again, again.roomScene.ExitButton);
    ASSERT_TRUE(RunUntil([&] { return again.InLobbyScreen(); }, 2));
    EXPECT_FALSE(again.Stored().contains(Core::RoomReturn::PrefsLastRoom));
    const StoredValues afterLeaving = again.Stored();
    std::erase_if(clients, [&](const auto& c) { return c.get() == &again; });
    Client& third = AddClient("ben", afterLeaving);
    // There is no event to wait for when nothing should happen, so this gives an unwanted return
    // time to show.
    RunFor(1);
    EXPECT_TRUE(third.InLobbyScreen()) << "left on purpose: the lobby stays";
    EXPECT_EQ(third.room->Nickname(), nickname);
}

}  // namespace
