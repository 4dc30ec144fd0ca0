// The built cardroom-server, driven over real WebSocket connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/ws/admin_http.hpp"
#include "net/ws/main_thread_queue.hpp"
#include "net/ws/protocol_peer.hpp"
#include "net/ws/server_process.hpp"
#include "net/ws/websocket_client_transport.hpp"

namespace {

using nlohmann::json;

// The daemon with one event loop and with four (the parameter).
class LoopbackTest : public ::testing::TestWithParam<int> {
  protected:
    // A fatal failure here makes gtest skip the test body, so no peer dials port 0. The log is
    // printed because it is what tells why the daemon did not come up.
    void SetUp() override { ASSERT_NE(server.Port(), 0) << server.Log(); }

    // gtest sets the parameter before it builds the fixture, so GetParam() already works in this
    // initializer. Members die in reverse order: the queue goes first, then the server, and both
    // after the peers local to a test body.
    ServerProcess server{{"--threads", std::to_string(GetParam())}};
    MainThreadQueue main;
};
// Each TEST_P below runs twice, with --threads 1 and with --threads 4, and has to give the same
// answers both times.
INSTANTIATE_TEST_SUITE_P(Loops, LoopbackTest, ::testing::Values(1, 4));

TEST_P(LoopbackTest, TwoClientsShareARoomAndOneCompareAndSetWins) {
    Peer a(main, server.Port());
    Peer b(main, server.Port());
    // Kept for the end of the test, where the log is searched for it.
    const std::string token = a.Hello("alice");
    b.Hello("bob");

    // The room starts with step 0, the value both compare-and-set writes below expect to find.
    a.Send({{"type", "create"}, {"room", "table"}, {"maxPlayers", 4}, {"props", {{"step", 0}}}});
    EXPECT_TRUE(a.Next("joined").value("created", false));
    b.Send({{"type", "join"}, {"room", "table"}});
    EXPECT_EQ(b.Next("joined")["room"]["props"]["step"], 0);
    EXPECT_EQ(a.Next("memberJoined")["nick"], "bob");

    a.Send({{"type", "setProps"}, {"props", {{"state", 3}, {"Deck", {"0-1", "3-12"}}}}});
    // A plain setProps is acknowledged to its writer with propsAck, while the other member gets
    // the change as props.
    a.Next("propsAck");
    const json seen = b.Next("props");
    EXPECT_EQ(seen["props"]["state"], 3);
    EXPECT_EQ(seen["props"]["Deck"], json({"0-1", "3-12"}));

    // Both claim step 1 at once; only one write is applied and both hear the same winner.
    for (Peer* peer : {&a, &b}) {
        // The name is written along with the step, so comparing the props at both ends shows who
        // won and not just that somebody did.
        const std::string who = peer == &a ? "alice" : "bob";
        // Whichever write comes first moves step from 0 to 1. The other one then no longer finds
        // the 0 it expects and is not applied.
        peer->Send({{"type", "casProps"},
                    {"props", {{"step", 1}, {"who", who}}},
                    {"expected", {{"step", 0}}}});
    }
    // Unlike setProps, an applied casProps comes back to its own writer as props too, so both
    // peers wait for the same message type.
    const json winnerAtA = a.Next("props");
    const json winnerAtB = b.Next("props");
    EXPECT_EQ(winnerAtA["props"], winnerAtB["props"]);
    EXPECT_EQ(winnerAtA["props"]["step"], 1);

    // A later write is the very next notification: the loser produced nothing.
    a.Send({{"type", "setProps"}, {"props", {{"state", 4}}}});
    a.Next("propsAck");
    EXPECT_EQ(b.Next("props")["props"]["state"], 4);

    // The daemon is stopped before its log is taken, so the search for the token also covers what
    // it writes while shutting down.
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    EXPECT_NE(log.find("room table created"), std::string::npos) << log;
    // Searching for an empty string finds it at position 0, which would make the next check fail
    // with a misleading message.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(log.find(token), std::string::npos) << "reconnect token in the log";
}

TEST_P(LoopbackTest, BadInputGetsAnErrorOrACloseAndTheServerCarriesOn) {
    Peer a(main, server.Port());
    a.Hello("alice");

    a.SendRaw("this is not json");
    EXPECT_EQ(a.Next("error")["code"], "badMessage");
    // This one is valid JSON with a type the server does not know, so it gets a different code
    // from the text above.
    a.SendRaw(R"({"v":1,"type":"teleport"})");
    EXPECT_EQ(a.Next("error")["code"], "unknownType");
    // Over the message limit but within what the transport reads: refused, connection stays.
    a.SendRaw(std::string(70000, ' ') + "{}");
    // Spaces followed by {} are still valid JSON, so it is the size alone that gets this message
    // refused.
    EXPECT_EQ(a.Next("error")["code"], "messageTooLarge");
    // The room proves that the connection still works after three errors, and it stays open for
    // carol to join at the end.
    a.Send({{"type", "create"}, {"room", "still-here"}, {"maxPlayers", 2}});
    a.Next("joined");

    // Far over the limit: the transport closes that connection.
    Peer b(main, server.Port());
    b.Hello("bob");
    b.SendRaw(std::string(300000, 'x'));
    // The reason is looked at only once the close has arrived. A timeout ends the test here
    // instead of comparing a reason that was never set.
    ASSERT_TRUE(b.WaitClosed());
    EXPECT_EQ(b.listener.reason, "closed by server: message too big");

    // A new connection that finds the earlier room shows that closing bob's connection cost
    // neither the process nor its rooms.
    Peer c(main, server.Port());
    c.Hello("carol");
    c.Send({{"type", "join"}, {"room", "still-here"}});
    c.Next("joined");
    EXPECT_TRUE(server.Running());
}

TEST(LoopbackLimits, ConnectionOverTheAddressLimitIsToldWhyAndClosed) {
    ServerProcess server({"--max-connections-per-address", "1"});
    ASSERT_NE(server.Port(), 0) << server.Log();
    MainThreadQueue main;
    Peer first(main, server.Port());
    // Waiting for the hello makes sure the first connection is counted before the second one
    // opens, so it is the second that goes over the limit of 1.
    first.Hello("alice");
    Peer second(main, server.Port());
    // The second peer has sent nothing yet. The error arrives unasked and before the close, so a
    // client can tell the limit from a network failure.
    EXPECT_EQ(second.Next("error")["code"], "tooManyConnections");
    ASSERT_TRUE(second.WaitClosed());
    EXPECT_EQ(second.listener.reason, "closed by server: too many connections");
    // The refusal must not touch the connection that was there first. The create carries no room
    // name and is accepted all the same.
    first.Send({{"type", "create"}, {"maxPlayers", 2}});
    first.Next("joined");
}

// Players land on different loops of the daemon; rooms, joins by name and at random, the
// room list and a takeover by token still act as one server.
TEST(LoopbackLoops, PlayersOnFourLoopsMeetAsOnOneServer) {
    ServerProcess server({"--threads", "4"});
    ASSERT_NE(server.Port(), 0) << server.Log();
    MainThreadQueue main;
    // Held by pointer, so a Peer keeps its address while the vector grows. tokens runs parallel to
    // it: tokens[3] belongs to peers[3].
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<std::string> tokens;
    for (int i = 0; i < 8; ++i) {
        peers.push_back(std::make_unique<Peer>(main, server.Port()));
        tokens.push_back(peers.back()->Hello("p" + std::to_string(i)));
    }
    // Opens a room as the given player. game is a room property and is also listed in lobbyProps;
    // joinRandom below picks its room by that property.
    auto create = [&](int who, const std::string& room, int game) {
        peers[who]->Send({{"type", "create"},
                          {"room", room},
                          {"maxPlayers", 4},
                          {"props", {{"game", game}}},
                          {"lobbyProps", {"game"}}});
        EXPECT_TRUE(peers[who]->Next("joined").value("created", false));
    };
    create(0, "crazy", 3);
    // Each join is answered before the next one is sent, so the member count is exact: p1 sees 2,
    // p3 sees 4. It also fixes the actor numbers, which follow the order of joining.
    for (int i = 1; i < 4; ++i) {
        peers[i]->Send({{"type", "join"}, {"room", "crazy"}});
        EXPECT_EQ(peers[i]->Next("joined")["room"]["members"].size(), static_cast<size_t>(i + 1));
    }
    // The second room has game 1, so a joinRandom that asks for game 1 can only end up here.
    create(4, "tablanet", 1);
    for (int i = 5; i < 8; ++i) {
        peers[i]->Send({{"type", "joinRandom"}, {"expected", {{"game", 1}}}, {"maxPlayers", 4}});
        EXPECT_EQ(peers[i]->Next("joined")["room"]["name"], "tablanet");
    }
    // Everyone hears of those who joined after him and of nobody else. i % 4 is the place in the
    // room and actors count from 1: p5 has place 1, so it hears of actors 3 and 4, while p3 and p7
    // came last and hear nothing.
    for (int i = 0; i < 8; ++i) {
        for (int later = i % 4 + 1; later < 4; ++later) {
            EXPECT_EQ(peers[i]->Next("memberJoined")["actor"], later + 1) << "p" << i;
        }
    }
    // Every member's write reaches the three others of its room, in the order it was made.
    for (int round = 0; round < 3; ++round) {
        // All eight write before anyone reads, so the writes of one round cross each other between
        // the loops.
        for (int i = 0; i < 8; ++i) {
            peers[i]->Send({{"type", "setProps"}, {"props", {{"p" + std::to_string(i), round}}}});
        }
        for (int i = 0; i < 8; ++i) {
            int seen = 0;
            // Four messages are due per player and round: the propsAck for his own write and three
            // props from the others. Where the ack falls among them is not fixed, hence NextAny.
            // In each round p5 gets its ack and the writes of p4, p6 and p7.
            for (int n = 0; n < 4; ++n) {
                const json message = peers[i]->NextAny();
                if (message.value("type", "") == "props") {
                    ++seen;
                    // Each write carries a single property, so the first value is the round
                    // number, whoever wrote it. A value from another round would mean a late or
                    // reordered message.
                    EXPECT_EQ(message["props"].begin().value(), round) << message.dump();
                } else {
                    EXPECT_EQ(message.value("type", ""), "propsAck") << message.dump();
                }
            }
            EXPECT_EQ(seen, 3) << "p" << i;
        }
    }
    // Both rooms are full wherever the asker is.
    Peer late(main, server.Port());
    late.Hello("late");
    late.Send({{"type", "join"}, {"room", "crazy"}});
    EXPECT_EQ(late.Next("joinFailed")["code"], "roomFull");
    // crazy has game 3 and tablanet, the one room with game 1, has no free seat, so nothing
    // matches.
    late.Send({{"type", "joinRandom"}, {"expected", {{"game", 1}}}});
    EXPECT_EQ(late.Next("joinRandomFailed")["code"], "noMatchingRoom");
    // Names are unique over the whole server: the create fails even if tablanet lives on another
    // loop than this connection.
    late.Send({{"type", "create"}, {"room", "tablanet"}, {"maxPlayers", 2}});
    EXPECT_EQ(late.Next("createFailed")["code"], "roomExists");

    // p3 comes back on a new socket with its token: the old one is closed, its room told.
    Peer back(main, server.Port());
    // The hello is written out by hand here because it has to carry the token of p3's first
    // connection.
    back.Send({{"type", "hello"}, {"nick", "p3"}, {"app", "2"}, {"token", tokens[3]}});
    back.Next("welcome");
    ASSERT_TRUE(peers[3]->WaitClosed());
    // p3 joined crazy fourth and so had actor 4. p0 has read everything up to the last round,
    // which makes this its next message.
    EXPECT_EQ(peers[0]->Next("memberLeft")["actor"], 4);
    back.Send({{"type", "join"}, {"room", "crazy"}});
    // The takeover left three in the room, and the returning player makes it four again. A seat
    // still held by the old connection would have given roomFull.
    EXPECT_EQ(back.Next("joined")["room"]["members"].size(), 4u);

    // The lobby's list holds the rooms of every loop.
    peers[4]->Send({{"type", "leave"}});
    // Leaving is answered twice: first with left, then with the room list, since the player is
    // back in the lobby.
    peers[4]->Next("left");
    json list = peers[4]->Next("roomList");
    // A map makes the comparison independent of the order in which the rooms are listed, while a
    // missing or additional room still fails it. tablanet is down to 3 because p4 has just left.
    std::map<std::string, int> players;
    for (const json& room : list["rooms"]) {
        players[room["name"]] = room["players"];
    }
    EXPECT_EQ(players, (std::map<std::string, int>{{"crazy", 4}, {"tablanet", 3}})) << list.dump();
    EXPECT_EQ(server.Stop(), 0);
}

// The operator's port shows the game; SIGTERM lets it finish: not ready, no new rooms, the
// members told, and the process ends by itself with 0 once they are gone.
TEST(LoopbackAdmin, MetricsAndADrainThatLetsTheRunningGameFinish) {
    // Port 0 lets the system pick a free admin port, which AdminPort then finds out. The 20
    // seconds come back in the draining message below.
    ServerProcess server({"--threads", "2", "--admin", "127.0.0.1:0", "--drain-seconds", "20"});
    ASSERT_NE(server.Port(), 0) << server.Log();
    const std::uint16_t admin = AdminPort(server);
    ASSERT_NE(admin, 0) << server.Log();
    MainThreadQueue main;
    Peer a(main, server.Port());
    Peer b(main, server.Port());
    a.Hello("alice");
    b.Hello("bob");
    a.Send({{"type", "create"}, {"room", "table"}, {"maxPlayers", 2}, {"props", {{"step", 0}}}});
    a.Next("joined");
    b.Send({{"type", "join"}, {"room", "table"}});
    b.Next("joined");
    a.Next("memberJoined");
    a.Send({{"type", "setProps"}, {"props", {{"step", 1}}}});
    a.Next("propsAck");
    b.Next("props");
    // Bob already sits in this room, so the join is refused. This is the one refusal the metrics
    // must show, and reading the answer makes sure it was handled before the page is fetched.
    b.Send({{"type", "join"}, {"room", "table"}});
    EXPECT_EQ(b.Next("joinFailed")["code"], "alreadyInRoom");

    auto [status, page] = HttpGet(admin, "/metrics");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Metric(page, "cardroom_rooms"), 1) << page;
    EXPECT_EQ(Metric(page, "cardroom_members"), 2) << page;
    EXPECT_GE(Metric(page, "cardroom_writes_applied_total"), 1) << page;
    // Two hellos, the create, bob's join, the setProps and the refused second join make six
    // messages. The check is a lower bound.
    EXPECT_GE(Metric(page, "cardroom_messages_in_total"), 6) << page;
    EXPECT_EQ(Metric(page, "cardroom_refused_total"), 1) << page;
    EXPECT_NE(page.find("code=\"alreadyInRoom\""), std::string::npos) << page;
    EXPECT_EQ(page.find("alice"), std::string::npos) << "no player in the metrics";
    EXPECT_EQ(HttpGet(admin, "/livez").first, 200);
    EXPECT_EQ(HttpGet(admin, "/readyz").first, 200);
    EXPECT_EQ(HttpGet(admin, "/nothing").first, 404);

    server.Signal(SIGTERM);
    // Once both members have been told, the signal has surely been handled, so the checks that
    // follow do not race with it.
    EXPECT_EQ(a.Next("draining")["seconds"], 20);
    EXPECT_EQ(b.Next("draining")["seconds"], 20);
    EXPECT_EQ(HttpGet(admin, "/readyz").first, 503);
    Peer late(main, server.Port());
    // A draining server still takes connections and answers a hello. What it refuses is a new
    // room.
    late.Hello("late");
    late.Send({{"type", "create"}, {"room", "another"}, {"maxPlayers", 2}});
    EXPECT_EQ(late.Next("createFailed")["code"], "draining");
    // The game goes on.
    b.Send({{"type", "casProps"}, {"props", {{"step", 2}}}, {"expected", {{"step", 1}}}});
    EXPECT_EQ(a.Next("props")["props"]["step"], 2);
    EXPECT_TRUE(server.Running());

    // The bound of 10 seconds is half the drain time, so a process that merely sat out its 20
    // seconds would fail here. Nothing but the two leaves makes it end: no second signal is sent.
    const auto before = std::chrono::steady_clock::now();
    a.Send({{"type", "leave"}});
    b.Send({{"type", "leave"}});
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_NE(server.Log().find("event=drained"), std::string::npos) << server.Log();
}

}  // namespace

// The server is killed in the middle of a game and started again on the same journal: the room
// comes back with its game, seats and master, and its players rejoin with their tokens.
TEST(LoopbackJournal, ARoomSurvivesASigkillOfTheServer) {
    // The process id keeps test runs at the same time apart. Ids are reused, so a directory left
    // behind by an earlier run is removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cardroom-journal-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Both servers get the same arguments, so the second one starts on the state directory of the
    // first.
    const std::vector<std::string> args = {"--state-dir", dir.string(), "--room-grace", "30"};
    MainThreadQueue main;
    std::string aliceToken, bobToken;
    // Written over the room's first props before the kill and compared key by key after the
    // restart.
    const json game = {{"step", 41},
                       {"state", 2},
                       {"current", 1},
                       {"Deck", {"0-1", "3-12"}},
                       {"player0-ID", "alice"},
                       {"player1-ID", "bob"}};
    {
        ServerProcess first(args);
        ASSERT_NE(first.Port(), 0) << first.Log();
        Peer a(main, first.Port());
        Peer b(main, first.Port());
        aliceToken = a.Hello("alice");
        bobToken = b.Hello("bob");
        // The game property is set here and not repeated in the later setProps, so it comes back
        // only if the restored props are the merge of both writes. visible is false so that this
        // flag can be checked as well.
        a.Send({{"type", "create"},
                {"room", "table"},
                {"maxPlayers", 2},
                {"visible", false},
                {"props", {{"step", 0}, {"game", 3}}}});
        a.Next("joined");
        b.Send({{"type", "join"}, {"room", "table"}});
        b.Next("joined");
        a.Next("memberJoined");
        a.Send({{"type", "setProps"}, {"props", game}});
        a.Next("propsAck");
        b.Next("props");
        // The hand-over is the last thing the server did before it died.
        a.Send({{"type", "setMaster"}, {"actor", 2}});
        // Actor 2 is bob, the second to join. Both players read the change before the kill, so the
        // server had certainly carried it out.
        a.Next("master");
        b.Next("master");
        first.Kill();
        ASSERT_TRUE(a.WaitClosed());
    }

    ServerProcess second(args);
    ASSERT_NE(second.Port(), 0) << second.Log();
    EXPECT_NE(second.Log().find("restored 1 of 1 rooms"), std::string::npos) << second.Log();
    Peer a(main, second.Port());
    // The token was given out by the killed process, so the new one can accept it only through
    // what was kept on disk.
    a.Send({{"type", "hello"}, {"nick", "alice"}, {"app", "2"}, {"token", aliceToken}});
    a.Next("welcome");
    a.Send({{"type", "join"}, {"room", "table"}});
    const json joined = a.Next("joined");
    for (const auto& [key, value] : game.items())
        EXPECT_EQ(joined["room"]["props"][key], value) << key;
    // Not part of the setProps object, so the loop above does not cover it.
    EXPECT_EQ(joined["room"]["props"]["game"], 3);
    EXPECT_FALSE(joined["room"]["visible"].get<bool>());
    EXPECT_EQ(joined["room"]["master"], joined["actor"]) << "the first back holds the room";

    Peer b(main, second.Port());
    b.Send({{"type", "hello"}, {"nick", "bob"}, {"app", "2"}, {"token", bobToken}});
    b.Next("welcome");
    b.Send({{"type", "join"}, {"room", "table"}});
    const json bJoined = b.Next("joined");
    // Alice held the room just while bob was away. His return gives it back to him, and alice
    // hears of that right after his memberJoined.
    EXPECT_EQ(bJoined["room"]["master"], bJoined["actor"]) << "bob was master: he is again";
    EXPECT_EQ(a.Next("memberJoined")["nick"], "bob");
    EXPECT_EQ(a.Next("master")["actor"], bJoined["actor"]);
    // Alice and bob were actors 1 and 2 before the kill, so a number up to 2 would mean that
    // counting had started afresh.
    EXPECT_GT(bJoined["actor"].get<int>(), 2) << "actor numbers are not used twice";

    // The game goes on where it stopped.
    b.Send({{"type", "casProps"}, {"props", {{"step", 42}}}, {"expected", {{"step", 41}}}});
    EXPECT_EQ(a.Next("props")["props"]["step"], 42);
    EXPECT_EQ(second.Stop(), 0);
    std::filesystem::remove_all(dir);
}

// A room whose last player's connection died waits for him; one he left on purpose does not.
TEST(LoopbackJournal, ARoomWaitsForItsDroppedPlayerButNotForOneWhoLeft) {
    ServerProcess server({"--room-grace", "30"});
    ASSERT_NE(server.Port(), 0) << server.Log();
    MainThreadQueue main;
    std::string token;
    {
        Peer a(main, server.Port());
        token = a.Hello("alice");
        a.Send({{"type", "create"}, {"room", "kept"}, {"maxPlayers", 4}, {"props", {{"step", 7}}}});
        a.Next("joined");
        // Alice already sits in kept, so this create fails. The refusal must leave her seat and
        // the room as they were.
        a.Send({{"type", "create"}, {"room", "x"}, {"maxPlayers", 4}});
        a.Next("createFailed");
    }  // the connection drops
    Peer a(main, server.Port());
    // The old connection's close may reach the server a moment after this hello.
    json answer = json::object();
    // At most 50 tries with 20 ms between them, about a second of pauses in all. NextAny takes the
    // answer whatever its type, since a refused hello is answered with something other than
    // welcome.
    for (int attempt = 0; attempt < 50 && answer.value("type", "") != "welcome"; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        a.Send({{"type", "hello"}, {"nick", "alice"}, {"app", "2"}, {"token", token}});
        answer = a.NextAny();
    }
    ASSERT_EQ(answer.value("type", ""), "welcome") << answer.dump();
    a.Send({{"type", "join"}, {"room", "kept"}});
    // Step 7 proves that this is the room from before the drop and not a new one under the same
    // name.
    EXPECT_EQ(a.Next("joined")["room"]["props"]["step"], 7);
    a.Send({{"type", "leave"}});
    a.Next("left");
    a.Send({{"type", "join"}, {"room", "kept"}});
    // The 30 seconds of grace do not apply here: after a deliberate leave by its last player the
    // room is gone at once.
    EXPECT_EQ(a.Next("joinFailed")["code"], "noSuchRoom");
}

// The daemon keeps who owns a nickname across a restart, and its file gives nobody a token.
TEST(LoopbackIdentity, ANicknameStaysItsOwnersAcrossARestart) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("cardroom-nicknames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::vector<std::string> args = {"--state-dir", dir.string()};
    MainThreadQueue main;
    std::string token;
    {
        ServerProcess first(args);
        ASSERT_NE(first.Port(), 0) << first.Log();
        Peer a(main, first.Port());
        token = a.Hello("alice");
        // Stopped in the regular way while alice is still connected. The file is read below, once
        // the process has ended.
        EXPECT_EQ(first.Stop(), 0);
    }
    std::ifstream file(dir / "nicknames.json");
    const std::string saved((std::istreambuf_iterator<char>(file)), {});
    // This also guards the next check: a file that is missing or empty would contain no token
    // either.
    EXPECT_NE(saved.find("alice"), std::string::npos);
    EXPECT_EQ(saved.find(token), std::string::npos) << "token stored in the clear";

    ServerProcess second(args);
    ASSERT_NE(second.Port(), 0) << second.Log();
    Peer stranger(main, second.Port());
    // A hello for a taken nickname without a token is refused by a process that never met the
    // owner, so ownership must have come from the file.
    stranger.Send({{"type", "hello"}, {"nick", "alice"}});
    EXPECT_EQ(stranger.Next("error")["code"], "nicknameTaken");
    Peer owner(main, second.Port());
    // The file does not contain the token itself, yet the restarted server has to recognise it.
    owner.Send({{"type", "hello"}, {"nick", "alice"}, {"token", token}});
    owner.Next("welcome");
    EXPECT_EQ(second.Stop(), 0);
    std::filesystem::remove_all(dir);
}
