// The connection: reconnecting after a loss, and offline play in between.

#include "system/lobby/lobby_world.hpp"

namespace {

using LobbyWorld::Client;
using LobbyWorld::Fixture;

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
        const double lost = now;
        RunFor(1.95);
        EXPECT_FALSE(anna.room->IsConnected());
        EXPECT_TRUE(notice->ActiveSelf());
        ASSERT_TRUE(RunUntil([&] { return !notice->ActiveSelf(); }, 2));
        EXPECT_GE(now, lost + 2.0);
        EXPECT_TRUE(anna.room->IsConnected());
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
        RunUntil([&] { return anna.In([] { return Core::Rum::Players().size() == 4; }); }, 2));
    RunFor(0.5);
    EXPECT_TRUE(anna.InRoomScreen()) << "the online side's disconnection must not end the room";

    Click(anna, anna.roomScene.ExitButton);
    ASSERT_TRUE(RunUntil([&] { return anna.InLobbyScreen(); }, 1));
    EXPECT_FALSE(anna.room->IsOffline());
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

}  // namespace
