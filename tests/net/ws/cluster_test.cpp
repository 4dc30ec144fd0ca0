// Three cardroom-server nodes on one Redis of their own, driven over real WebSocket connections.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "net/authority/seat_player.hpp"
#include "net/room_client.hpp"
#include "net/ws/admin_http.hpp"
#include "net/ws/main_thread_queue.hpp"
#include "net/ws/protocol_peer.hpp"
#include "net/ws/redis_process.hpp"
#include "net/ws/server_process.hpp"
#include "net/ws/websocket_client_transport.hpp"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Passed to each node as --lease-ms and used again as the base of the time limit in the test that
// kills a node.
constexpr int kLeaseMs = 1500;

// Each test gets a fresh Redis and three nodes, addressed by index: nodes[0] is A, nodes[1] is B
// and nodes[2] is C. Peers and clients run their callbacks through main, so waiting has to go
// through it as well.
class ClusterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RedisProcess::Installed()) {
            GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
        }
        // Redis comes first, since NodeArgs puts its URL on each node's command line.
        redis = std::make_unique<RedisProcess>();
        ASSERT_NE(redis->Port(), 0) << "redis-server did not start";
        for (int i = 0; i < 3; ++i) {
            nodes.push_back(std::make_unique<ServerProcess>(NodeArgs()));
            ASSERT_NE(nodes.back()->Port(), 0) << nodes.back()->Log();
            // A node may listen before it has joined the cluster. Waiting for its registration
            // lets a test rely on all three from its first line.
            ASSERT_TRUE(nodes.back()->WaitForLog("event=registered", 20s)) << nodes.back()->Log();
        }
    }

    // The nodes drain on SIGTERM (for the test that watches it): the others end without one.
    void TearDown() override {
        for (auto& node : nodes) {
            node->Kill();
        }
    }

    // Admin port 0 lets the system pick a free port, so that nodes do not collide; AdminPort reads
    // the choice from the log. Extra arguments go after the standard ones.
    std::vector<std::string> NodeArgs(std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"--threads",  "2",           "--cluster",
                                         redis->Url(), "--lease-ms",  std::to_string(kLeaseMs),
                                         "--admin",    "127.0.0.1:0", "--drain-seconds",
                                         "30"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Written the way a redirect names a node, so the two can be compared as strings.
    std::string Address(int node) const {
        return "127.0.0.1:" + std::to_string(nodes[static_cast<std::size_t>(node)]->Port());
    }

    // A peer that has been sent no list yet has a null entry in last, which counts as not listing
    // the room.
    static bool Lists(const json& list, const std::string& name) {
        if (!list.is_object()) {
            return false;
        }
        for (const json& room : list.value("rooms", json::array())) {
            if (room.value("name", "") == name) {
                return true;
            }
        }
        return false;
    }

    // Waits until the room list a lobby member was last sent holds the room (or no longer
    // does). The lobby must hear nothing else meanwhile.
    bool WaitListed(Peer& lobby, const std::string& name, bool listed,
                    std::chrono::milliseconds timeout = 20s) {
        // Waiting for a room to be gone succeeds at once for a lobby that has had no list, so
        // tests first wait until the room is there.
        return main.RunUntil(
            [&] {
                // TakeNew hands each message out once, so the newest list is kept in last for
                // later calls. Any other message taken here is dropped, and a Next for it
                // afterwards would wait in vain.
                for (const json& message : lobby.TakeNew()) {
                    if (message.value("type", "") == "roomList" && !message.contains("from")) {
                        last[&lobby] = message;
                    }
                }
                return Lists(last[&lobby], name) == listed;
            },
            timeout);
    }

    // Fields in more override the defaults. The next message of any type is returned, so the
    // caller can look at a refusal as well as at a joined; the peer must have no unread message
    // waiting.
    json Create(Peer& peer, const std::string& name, json more = json::object()) {
        json create = {{"type", "create"}, {"room", name}, {"maxPlayers", 4}};
        create.update(more);
        peer.Send(create);
        return peer.NextAny();
    }

    // Declared before nodes and so destroyed after them: the nodes are gone before their Redis is.
    std::unique_ptr<RedisProcess> redis;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    MainThreadQueue main;
    std::map<Peer*, json> last;
};

// One player of a server-run room, playing from what its seat is shown.
struct Player {
    Peer& peer;
    int seat;
    // The room's properties as this seat has been shown them, built up from the joined snapshot
    // and each props message after it.
    Rules::RoomProperties view;
    // Step of the last move sent, or -1 for none. It stops the same move from going out again
    // while the view has not changed yet.
    int sentStep = -1;
    int moves = 0;
    // Set once a props message carries seed; from then on Act sends nothing more.
    bool decided = false;
    bool drained = false;

    // Takes in everything that arrived since the last call. It has to run before Act, which
    // chooses its move from the view updated here.
    void Read() {
        for (const json& message : peer.TakeNew()) {
            const std::string type = message.value("type", "");
            if (type == "joined") {
                Net::Authority::ApplyProps(view, message.at("room").at("props"));
            } else if (type == "props") {
                Net::Authority::ApplyProps(view, message.at("props"));
                decided = decided || message.at("props").contains("seed");
            } else if (type == "moveRefused") {
                ADD_FAILURE() << "seat " << seat << ": " << message.dump();
                // The refusal already fails the test; forgetting the step lets the seat try again,
                // so that the game does not stall until the deadline.
                sentStep = -1;
            } else if (type == "draining") {
                drained = true;
            }
        }
    }

    // Sends at most one move per call, and none when SeatMove finds nothing for this seat to do.
    void Act(int turn) {
        if (decided) {
            return;
        }
        if (auto move = Net::Authority::SeatMove("cre", 2, seat, view, turn);
            move && move->step != sentStep) {
            sentStep = move->step;
            peer.SendRaw(move->ToJson().dump());
            ++moves;
        }
    }
};

// A room made on A is listed on B and C; a player on C joins it by name, is sent to A with a
// seat kept for it, and the two play Crazy Eights to the end while A drains after SIGTERM.
TEST_F(ClusterTest, ARoomOfOneNodeIsPlayedToTheEndFromAnotherThroughTheRedirect) {
    ServerProcess& a = *nodes[0];
    Peer alice(main, a.Port());
    alice.Hello("alice");
    alice.Send({{"type", "create"},
                {"room", "eights"},
                {"maxPlayers", 2},
                {"lobbyProps", {"game", "speed"}},
                {"authority", {{"game", "cre"}, {"speed", 1}}}});
    const json created = alice.Next("joined");
    ASSERT_TRUE(created.value("created", false)) << created.dump() << a.Log();

    Peer carol(main, nodes[1]->Port());
    carol.Hello("carol");
    Peer bob(main, nodes[2]->Port());
    // The token that C gave out is kept, because bob shows it to A below.
    const std::string bobToken = bob.Hello("bob");
    // Both lobbies must have heard of the room before anyone joins it from another node.
    ASSERT_TRUE(WaitListed(carol, "eights", true)) << last[&carol].dump();
    ASSERT_TRUE(WaitListed(bob, "eights", true)) << last[&bob].dump();

    bob.Send({{"type", "join"}, {"room", "eights"}});
    // C does not host the room. It answers with A's address and a ticket for the seat that A now
    // keeps for bob.
    const json redirect = bob.Next("redirect");
    EXPECT_EQ(redirect.value("address", ""), Address(0)) << redirect.dump();
    EXPECT_EQ(redirect.value("room", ""), "eights");
    const std::string ticket = redirect.value("ticket", "");
    ASSERT_FALSE(ticket.empty()) << redirect.dump();

    // The kept seat counts: the room of two has no place for a third.
    carol.Send({{"type", "join"}, {"room", "eights"}});
    EXPECT_EQ(carol.Next("joinFailed").value("code", ""), "roomFull");

    // On A, bob's token from C holds: the nickname table is the cluster's.
    Peer bobOnA(main, a.Port());
    // The hello is written out by hand in order to carry the token from C.
    bobOnA.Send({{"type", "hello"}, {"nick", "bob"}, {"app", "2"}, {"token", bobToken}});
    const json welcome = bobOnA.Next("welcome");
    // No new token is issued, as the one shown was accepted.
    EXPECT_FALSE(welcome.contains("token")) << welcome.dump();
    // A wrong ticket gives no claim to the kept seat, so bob is counted like any newcomer: alice
    // and the kept seat already fill the room of two.
    bobOnA.Send({{"type", "join"}, {"room", "eights"}, {"ticket", "not-the-ticket"}});
    EXPECT_EQ(bobOnA.Next("joinFailed").value("code", ""), "roomFull");
    bobOnA.Send({{"type", "join"}, {"room", "eights"}, {"ticket", ticket}});
    const json joined = bobOnA.Next("joined");
    EXPECT_EQ(joined["room"]["members"].size(), 2u) << joined.dump();
    alice.Next("memberJoined");

    Player players[] = {{alice, 0, {}}, {bobOnA, 1, {}}};
    // Next has already consumed both joined messages, so Read will not see them and their
    // properties are applied here.
    Net::Authority::ApplyProps(players[0].view, created.at("room").at("props"));
    Net::Authority::ApplyProps(players[1].view, joined.at("room").at("props"));
    for (auto& [peer, seat, nick] :
         {std::tuple{&alice, 0, "alice"}, std::tuple{&bobOnA, 1, "bob"}}) {
        const std::string key = "player" + std::to_string(seat);
        // Each player signs its own seat: alice writes player0-ID and player0-Name, bob player1-ID
        // and player1-Name.
        peer->Send({{"type", "setProps"}, {"props", {{key + "-ID", nick}, {key + "-Name", nick}}}});
    }
    bool terminated = false;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    for (int turn = 0;
         std::chrono::steady_clock::now() < deadline && !(players[0].decided && players[1].decided);
         ++turn) {
        // The result does not matter: after 200 ms without news the players get their turn anyway,
        // with a higher turn number.
        main.RunUntil([&] { return alice.HasNew() || bobOnA.HasNew(); }, 200ms);
        for (Player& player : players) {
            player.Read();
            player.Act(turn);
        }
        // Four moves show that the game is under way, so the drain starts in the middle of it. The
        // flag keeps the signal from being sent twice.
        if (!terminated && players[0].moves + players[1].moves >= 4) {
            a.Signal(SIGTERM);
            terminated = true;
        }
    }
    ASSERT_TRUE(players[0].decided && players[1].decided)
        << players[0].moves << " and " << players[1].moves << " moves; "
        << alice.listener.messages.back() << a.Log();
    EXPECT_TRUE(terminated);
    EXPECT_GT(players[0].moves, 3);
    EXPECT_GT(players[1].moves, 3);
    EXPECT_TRUE(players[0].drained && players[1].drained);
    // Both players are still in the room, and that holds the draining node open.
    EXPECT_TRUE(a.Running()) << "the game went on through the drain";

    // No new rooms on the draining node; once its players leave it ends by itself.
    Peer late(main, a.Port());
    late.Hello("late");
    EXPECT_EQ(Create(late, "another").value("code", ""), "draining");
    alice.Send({{"type", "leave"}});
    bobOnA.Send({{"type", "leave"}});
    // The room is empty now, so the node ends with exit code 0 well before it would be forced to
    // by its 30 seconds.
    EXPECT_EQ(a.Wait(), 0) << a.Log();
    EXPECT_NE(a.Log().find("event=drained"), std::string::npos) << a.Log();
}

// The client library follows the redirect by itself: the user joins by name and is in the room.
TEST_F(ClusterTest, TheClientFollowsTheRedirectUnnoticed) {
    Peer alice(main, nodes[0]->Port());
    alice.Hello("alice");
    ASSERT_TRUE(Create(alice, "lounge").value("created", false));

    // Counts what the user of the library would notice, so that a second lobby or a failed join
    // during the redirect shows up.
    struct Heard : Net::RoomListener {
        int lobbies = 0;
        int joins = 0;
        int failures = 0;
        void OnLobbyJoined() override { ++lobbies; }
        void OnRoomJoined() override { ++joins; }
        void OnJoinRoomFailed(Net::ErrorCode, const std::string&) override { ++failures; }
    } heard;
    const std::uint16_t c = nodes[2]->Port();
    // The first connection goes to C, while the room is on A.
    Net::RoomClient client(main.Dispatcher(), [c](const Net::Dispatcher& dispatcher) {
        return std::make_unique<Net::WebSocketClientTransport>("127.0.0.1", c, dispatcher);
    });
    // Opens the connection to whichever host and port a redirect names.
    client.SetRedirectTransports(
        [](const Net::Dispatcher& dispatcher, const std::string& host, std::uint16_t port) {
            return std::make_unique<Net::WebSocketClientTransport>(host, port, dispatcher);
        });
    client.AddListener(heard);
    client.SetNickname("erin");
    client.Connect("2");
    ASSERT_TRUE(main.RunUntil(
        [&] {
            for (const Net::RoomInfo& room : client.RoomList()) {
                if (room.name == "lounge") {
                    return true;
                }
            }
            return false;
        },
        20s));
    ASSERT_TRUE(client.JoinRoom("lounge"));
    // Waiting for either outcome ends the test quickly when the join fails; the counts below tell
    // which one it was.
    ASSERT_TRUE(main.RunUntil([&] { return heard.joins > 0 || heard.failures > 0; }, 20s));
    EXPECT_EQ(heard.joins, 1);
    EXPECT_EQ(heard.failures, 0);
    EXPECT_EQ(heard.lobbies, 1) << "the second node's lobby stays unseen";
    ASSERT_NE(client.CurrentRoom(), nullptr);
    EXPECT_EQ(client.CurrentRoom()->name, "lounge");
    EXPECT_EQ(client.CurrentRoom()->members.size(), 2u);
    // alice is connected to A, so hearing of erin there shows that the client really moved.
    EXPECT_EQ(alice.Next("memberJoined").value("nick", ""), "erin");
    client.SetProperties({{"ready", Net::Value(true)}});
    EXPECT_EQ(alice.Next("props")["props"]["ready"], true);
}

// Two nodes asked for the same name at the same moment make one room; a create sent again with
// its request id finds the room the first one made.
TEST_F(ClusterTest, OneNameIsOneRoomAcrossTheNodes) {
    Peer ann(main, nodes[0]->Port());
    Peer ben(main, nodes[1]->Port());
    ann.Hello("ann");
    const std::string benToken = ben.Hello("ben");
    for (int i = 0; i < 6; ++i) {
        const std::string name = "same" + std::to_string(i);
        const json create = {{"type", "create"}, {"room", name}, {"maxPlayers", 2}};
        // Both requests are sent before either answer is read, so the two nodes compete for the
        // name.
        ann.Send(create);
        ben.Send(create);
        const json answers[] = {ann.NextAny(), ben.NextAny()};
        int rooms = 0;
        for (const json& answer : answers) {
            if (answer.value("type", "") == "joined") {
                ++rooms;
            } else {
                EXPECT_EQ(answer.value("code", ""), "roomExists") << answer.dump();
            }
        }
        EXPECT_EQ(rooms, 1) << name;
        // The winner leaves, so that nobody runs into the rooms-per-nickname limit.
        for (std::size_t who = 0; who < 2; ++who) {
            if (answers[who].value("type", "") == "joined") {
                Peer& winner = who == 0 ? ann : ben;
                winner.Send({{"type", "leave"}});
                // Reading the left here keeps it from being taken for the answer to the next
                // round's create.
                winner.Next("left");
            }
        }
    }

    // ben makes the room on B under request id r1, which the retry below repeats.
    EXPECT_TRUE(Create(ben, "again", {{"request", "r1"}}).value("created", false));
    Peer benOnC(main, nodes[2]->Port());
    // The same nickname on a third node, as when a client reconnects elsewhere before it has seen
    // its answer.
    benOnC.Send({{"type", "hello"}, {"nick", "ben"}, {"app", "2"}, {"token", benToken}});
    benOnC.Next("welcome");
    const json retried = Create(benOnC, "again", {{"request", "r1"}});
    // The repeated id marks this as the same create, so ben is sent to the room on B and not told
    // that the name is taken.
    EXPECT_EQ(retried.value("type", ""), "redirect") << retried.dump();
    EXPECT_EQ(retried.value("address", ""), Address(1));
    // With a new id it is a different request, and the name is in use.
    EXPECT_EQ(Create(benOnC, "again", {{"request", "r2"}}).value("code", ""), "roomExists");
}

// A node that dies without a word leaves every room list within its lease.
TEST_F(ClusterTest, AKilledNodesRoomsLeaveEveryListWithinTheLease) {
    Peer owner(main, nodes[1]->Port());
    owner.Hello("owner");
    ASSERT_TRUE(Create(owner, "doomed").value("created", false));
    Peer onA(main, nodes[0]->Port());
    Peer onC(main, nodes[2]->Port());
    onA.Hello("onA");
    onC.Hello("onC");
    // Both lists must show the room before the kill, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(WaitListed(onA, "doomed", true));
    ASSERT_TRUE(WaitListed(onC, "doomed", true));

    const auto killed = std::chrono::steady_clock::now();
    nodes[1]->Kill();
    ASSERT_TRUE(WaitListed(onA, "doomed", false));
    ASSERT_TRUE(WaitListed(onC, "doomed", false));
    // Measured after both lobbies have lost the room, so the slower of the two decides. The bound
    // is 1500 + 2500 = 4000 ms.
    const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    // The lease and one reading of the list; the rest is slack for a loaded machine.
    EXPECT_LT(gone.count(), kLeaseMs + 2500) << "gone after " << gone.count() << " ms";
    // The name has to be gone for joins as well as from the list.
    onA.Send({{"type", "join"}, {"room", "doomed"}});
    EXPECT_EQ(onA.Next("joinFailed").value("code", ""), "noSuchRoom");
}

// Redis goes away: the node keeps its room going and says so; when Redis is back (empty), the
// node registers again and its room and its name are the cluster's again.
TEST_F(ClusterTest, NodesComeBackWhenRedisDoes) {
    ServerProcess& a = *nodes[0];
    const std::uint16_t admin = AdminPort(a);
    ASSERT_NE(admin, 0) << a.Log();
    Peer alice(main, a.Port());
    alice.Hello("alice");
    ASSERT_TRUE(Create(alice, "kept").value("created", false));
    Peer onB(main, nodes[1]->Port());
    onB.Hello("onB");
    ASSERT_TRUE(WaitListed(onB, "kept", true));
    // Taken while all is well, so that the 503 below can be put down to the loss of Redis.
    EXPECT_EQ(HttpGet(admin, "/readyz").first, 200);

    redis->Kill();
    // The later checks depend on A having noticed the loss, so its log is awaited first.
    ASSERT_TRUE(a.WaitForLog("event=redis_down", 20s)) << a.Log();
    ASSERT_TRUE(WaitListed(onB, "kept", false)) << "B cannot vouch for A's rooms now";
    EXPECT_EQ(HttpGet(admin, "/readyz").first, 503);
    const auto [status, page] = HttpGet(admin, "/metrics");
    EXPECT_EQ(Metric(page, "cardroom_cluster_connected"), 0) << page;
    alice.Send({{"type", "setProps"}, {"props", {{"still", 1}}}});
    // Play in a room that A already hosts does not need Redis: the write is acknowledged as usual.
    EXPECT_EQ(alice.NextAny().value("type", ""), "propsAck");
    Peer late(main, a.Port());
    late.Hello("late");
    // A new name has to be claimed across the cluster, which cannot be done now, so the create is
    // refused.
    EXPECT_EQ(Create(late, "named").value("code", ""), "unavailable");

    // The nodes still hold the URL they were started with, so Redis has to come back under the
    // same address.
    ASSERT_TRUE(redis->Start());
    ASSERT_TRUE(a.WaitForLog("event=redis_up", 20s)) << a.Log();
    // B can list the room again because A has entered it anew; the restarted Redis knew nothing of
    // it.
    ASSERT_TRUE(WaitListed(onB, "kept", true));
    EXPECT_EQ(HttpGet(admin, "/readyz").first, 200);
    Peer onC(main, nodes[2]->Port());
    onC.Hello("onC");
    // Asked on a third node, this shows that the name itself is claimed again and not merely
    // listed.
    EXPECT_EQ(Create(onC, "kept").value("code", ""), "roomExists");
}

}  // namespace
