#include <gtest/gtest.h>

#include <map>
#include <string>

#include "net/room_snapshot.hpp"
#include "net/server_core_fixture.hpp"

namespace {

using NetTest::Json;
using NetTest::ServerCoreTest;

// A store that remembers what the core handed it.
class MemoryStore : public Net::RoomStore {
  public:
    void Saved(const Net::RoomSnapshot& room) override { rooms[room.name] = room; }
    void Removed(const std::string& name) override { rooms.erase(name); }
    std::map<std::string, Net::RoomSnapshot> rooms;
};

class ServerRoomKeeping : public ServerCoreTest {
  protected:
    ServerRoomKeeping() {
        core.SetRoomGrace(60, [this] { return now; });
        core.SetRoomStore(&store);
    }
    double now = 0;
    MemoryStore store;
};

TEST_F(ServerRoomKeeping, ADroppedRoomWaitsOutItsGraceThenGoes) {
    const Net::ConnectionId a = CreateRoom("a", {{"room", "r"}, {"props", {{"step", 3}}}});
    ASSERT_TRUE(store.rooms.contains("r"));
    EXPECT_EQ(store.rooms.at("r").masterNickname, "a");
    core.OnClose(a);
    core.Flush();
    now = 59;
    core.ExpireRooms();
    EXPECT_EQ(core.RoomCount(), 1u) << "kept for its player";
    now = 61;
    core.Flush();
    EXPECT_EQ(core.RoomCount(), 0u);
    EXPECT_FALSE(store.rooms.contains("r")) << "the journal forgets it too";
}

TEST_F(ServerRoomKeeping, ARestoredRoomHandsItsMasterRoleBackAndCountsActorsOn) {
    Net::RoomSnapshot snapshot;
    snapshot.name = "r";
    snapshot.maxPlayers = 4;
    snapshot.properties = {{"step", "9"}};
    snapshot.masterNickname = "b";
    snapshot.nextActor = 5;
    ASSERT_TRUE(core.RestoreRoom(snapshot));
    EXPECT_FALSE(core.RestoreRoom(snapshot)) << "one room of a name";

    const Net::ConnectionId a = JoinRoom("a", "r");
    const Json joined = Take(a, "joined").at(0);
    EXPECT_EQ(joined["actor"], 5);
    EXPECT_EQ(joined["room"]["master"], 5) << "the first back holds the room";
    EXPECT_EQ(joined["room"]["props"]["step"], 9);
    const Net::ConnectionId b = JoinRoom("b", "r");
    EXPECT_EQ(Take(b, "joined").at(0)["room"]["master"], 6);
    EXPECT_EQ(Take(a, "master").at(0)["actor"], 6) << "the former master is master again";

    now = 1000;  // members present: the grace does not matter
    core.Flush();
    EXPECT_EQ(core.RoomCount(), 1u);
}

}  // namespace
