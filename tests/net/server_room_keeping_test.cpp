/*
 * Checks how long a room outlives its players and who holds its master role afterwards. Both
 * fixtures put a hand-set clock into the core, so a test moves time by assigning now and then
 * calls Flush or ExpireRooms to let the core act on it. ServerRoomKeeping also attaches a store
 * kept in memory, which shows what would be written down and forgotten.
 */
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
    // A later snapshot of the same room replaces the earlier one.
    void Saved(const Net::RoomSnapshot& room) override { rooms[room.name] = room; }
    void Removed(const std::string& name) override { rooms.erase(name); }
    std::map<std::string, Net::RoomSnapshot> rooms;
};

class ServerRoomKeeping : public ServerCoreTest {
  protected:
    ServerRoomKeeping() {
        // The lambda reads now at each call, so an assignment in a test takes effect at once.
        core.SetRoomGrace(60, [this] { return now; });
        core.SetRoomStore(&store);
    }
    double now = 0;
    MemoryStore store;
};
SERVER_LOOPS_SUITE(ServerRoomKeeping);

TEST_P(ServerRoomKeeping, ADroppedRoomWaitsOutItsGraceThenGoes) {
    const Net::ConnectionId a = CreateRoom("a", {{"room", "r"}, {"props", {{"step", 3}}}});
    ASSERT_TRUE(store.rooms.contains("r"));
    EXPECT_EQ(store.rooms.at("r").masterNickname, "a");
    core.OnClose(a);
    core.Flush();
    // One second short of the 60, so even an explicit ExpireRooms keeps the room.
    now = 59;
    core.ExpireRooms();
    EXPECT_EQ(core.RoomCount(), 1u) << "kept for its player";
    now = 61;
    // A plain Flush is enough to expire the room once the time is past.
    core.Flush();
    EXPECT_EQ(core.RoomCount(), 0u);
    EXPECT_FALSE(store.rooms.contains("r")) << "the journal forgets it too";
}

TEST_P(ServerRoomKeeping, ARestoredRoomHandsItsMasterRoleBackAndCountsActorsOn) {
    Net::RoomSnapshot snapshot;
    snapshot.name = "r";
    snapshot.maxPlayers = 4;
    // Values are held as JSON text: "9" comes back to a client as the number 9.
    snapshot.properties = {{"step", "9"}};
    snapshot.masterNickname = "b";
    // The first to join becomes actor 5 and the second actor 6, so numbers given out earlier are
    // not used again.
    snapshot.nextActor = 5;
    ASSERT_TRUE(core.RestoreRoom(snapshot));
    EXPECT_FALSE(core.RestoreRoom(snapshot)) << "one room of a name";

    const Net::ConnectionId a = JoinRoom("a", "r");
    const Json joined = Take(a, "joined").at(0);
    EXPECT_EQ(joined["actor"], 5);
    EXPECT_EQ(joined["room"]["master"], 5) << "the first back holds the room";
    EXPECT_EQ(joined["room"]["props"]["step"], 9);
    const Net::ConnectionId b = JoinRoom("b", "r");
    // b's nickname matches the snapshot's masterNickname, so the role passes from actor 5 to b on
    // joining.
    EXPECT_EQ(Take(b, "joined").at(0)["room"]["master"], 6);
    EXPECT_EQ(Take(a, "master").at(0)["actor"], 6) << "the former master is master again";

    now = 1000;  // members present: the grace does not matter
    core.Flush();
    EXPECT_EQ(core.RoomCount(), 1u);
}

// A member that floods the room until the slow master's connection is dropped does not inherit
// the role, and the master, back with its token within the grace, takes it again.
class FloodedMaster : public ServerCoreTest {
  protected:
    FloodedMaster() {
        core.SetRoomGrace(60, [this] { return now; });
        // The steady clock must be the test's as well, so that the flood and the absence are timed
        // by now.
        core.SetSteadyClock([this] { return now; });
    }
    double now = 0;
};
SERVER_LOOPS_SUITE(FloodedMaster);

TEST_P(FloodedMaster, TheFlooderIsPassedOverAndTheMasterGetsTheRoleBack) {
    const Net::ConnectionId master = CreateRoom("m", {{"room", "r"}});
    // Kept for the return: the hello below shows it to claim the nickname m again.
    const std::string token = Take(master, "welcome").at(0)["token"];
    const Net::ConnectionId flooder = JoinRoom("f", "r");  // present longest after the master
    const Net::ConnectionId quiet = JoinRoom("q", "r");
    Request(quiet, {{"type", "setProps"}, {"props", {{"step", 1}}}});
    Clear();
    const Json big = std::vector<std::string>(15, std::string(2000, 'x'));  // 30 KB
    // A different key each time, k0 to k2, so the three writes add up to about 90 KB in one batch.
    for (int i = 0; i < 3; ++i) {
        core.OnMessage(
            flooder,
            Json({{"v", 1}, {"type", "setProps"}, {"props", {{"k" + std::to_string(i), big}}}})
                .dump());
    }
    core.Flush();
    now = 1;
    core.OnClose(master);  // as the transport does when the master's socket takes no more
    core.Flush();
    EXPECT_EQ(Take(quiet, "master").at(0)["actor"], 3) << "not the flooder (actor 2)";

    // Away since 1, so 29 of the 60 seconds have passed.
    now = 30;
    const Net::ConnectionId back = ++lastId;
    core.OnOpen(back, "1.2.3.4");
    Request(back, {{"type", "hello"}, {"nick", "m"}, {"token", token}});
    Request(back, {{"type", "join"}, {"room", "r"}});
    const Json joined = Take(back, "joined").at(0);
    EXPECT_EQ(joined["room"]["master"], joined["actor"]);
    // The last announcement counts, as the flooder heard of quiet's promotion first.
    EXPECT_EQ(Take(flooder, "master").back()["actor"], joined["actor"]);
}

TEST_P(FloodedMaster, TheRoleStaysWithTheSuccessorWhenTheMasterComesBackLate) {
    const Net::ConnectionId master = CreateRoom("m", {{"room", "r"}});
    const std::string token = Take(master, "welcome").at(0)["token"];
    const Net::ConnectionId other = JoinRoom("o", "r");
    core.OnClose(master);
    core.Flush();
    EXPECT_EQ(Take(other, "master").at(0)["actor"], 2) << "alone and quiet: the successor";
    // The master left at 0, so 61 is past the grace and actor 2 keeps the role.
    now = 61;
    const Net::ConnectionId back = ++lastId;
    core.OnOpen(back, "1.2.3.4");
    Request(back, {{"type", "hello"}, {"nick", "m"}, {"token", token}});
    Request(back, {{"type", "join"}, {"room", "r"}});
    EXPECT_EQ(Take(back, "joined").at(0)["room"]["master"], 2);
}

}  // namespace
