/*
 * Drives RoomClient objects against an in-memory network with seeded latency and checks what their
 * listeners hear and what their room copies hold. Tests on the fixture add players, often put them
 * in one room, act, and let the network run until idle before reading the Recorder. What they read
 * before that point shows local effects; what they read after it shows the server's answer. The
 * other tests build what they need themselves: they page a long room list, compare transcripts of
 * seeded runs, step the clock by hand, run a client offline, or read a Value as the wrong kind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/in_memory_network.hpp"
#include "net/room_client.hpp"

namespace NetTest {
namespace {

using Net::PropertySet;
using Net::Value;
using ::testing::ElementsAre;
using ::testing::SizeIs;

// Records every notification in one readable log line each.
class Recorder : public Net::RoomListener {
  public:
    // Without a client the recorder still logs, but copiesSeen stays empty because there is no
    // room to copy from.
    explicit Recorder(const Net::RoomClient* client = nullptr) : _client(client) {}
    void OnLobbyJoined() override { log.push_back("lobby"); }
    void OnDisconnected(const std::string& reason) override {
        log.push_back("disconnected " + reason);
    }
    void OnRoomCreated() override { log.push_back("created"); }
    void OnCreateRoomFailed(Net::ErrorCode code, const std::string&) override {
        log.push_back("createFailed " + std::string(ToString(code)));
    }
    void OnJoinRoomFailed(Net::ErrorCode code, const std::string&) override {
        log.push_back("joinFailed " + std::string(ToString(code)));
    }
    void OnJoinRandomFailed(Net::ErrorCode code, const std::string&) override {
        log.push_back("joinRandomFailed " + std::string(ToString(code)));
    }
    void OnRoomJoined() override { log.push_back("joined"); }
    void OnRoomLeft() override { log.push_back("left"); }
    void OnPropertiesChanged(const PropertySet& changed) override {
        changes.push_back(changed);
        // The copy is taken while the notification runs, so a test can tell whether the client had
        // updated its room before calling its listeners.
        if (_client != nullptr && _client->CurrentRoom() != nullptr) {
            copiesSeen.push_back(_client->CurrentRoom()->properties);
        }
    }
    void OnMemberJoined(const Net::Member& m) override {
        log.push_back("memberJoined " + m.nickname);
    }
    void OnMemberLeft(const Net::Member& m) override { log.push_back("memberLeft " + m.nickname); }
    void OnMasterSwitched(const Net::Member& m) override { log.push_back("master " + m.nickname); }
    void OnRoomListUpdated() override { ++roomListUpdates; }
    void OnRemoteCall(const Net::RemoteCall& call) override { calls.push_back(call); }
    void OnError(Net::ErrorCode code, const std::string&) override {
        log.push_back("error " + std::string(ToString(code)));
    }

    std::vector<std::string> log;
    std::vector<PropertySet> changes;
    std::vector<PropertySet> copiesSeen;
    std::vector<Net::RemoteCall> calls;
    int roomListUpdates = 0;

  private:
    const Net::RoomClient* _client;
};

// One player: a client on the shared network, delivering straight on "the main thread".
struct Player {
    // Tasks run at once on the calling thread, so no message pump is needed. The factory captures
    // the network by reference, so the network has to outlive the player.
    Player(Net::InMemoryNetwork& network, const std::string& nickname)
        : client([](std::function<void()> task) { task(); },
                 [&network](const Net::Dispatcher& d) { return network.CreateTransport(d); }),
          recorder(&client) {
        client.SetNickname(nickname);
        client.AddListener(recorder);
    }
    // Declared before recorder, so it is built first and destroyed last. The recorder points at
    // this client and is registered with it, so a Player has to stay at the address where it was
    // built.
    Net::RoomClient client;
    Recorder recorder;
};

class RoomClientTest : public ::testing::Test {
  protected:
    // Connects and settles before returning, so an accepted player already has "lobby" in its log.
    // The reference stays good when more players are added, because each Player sits behind its
    // own unique_ptr.
    Player& Add(const std::string& nickname) {
        players.push_back(std::make_unique<Player>(network, nickname));
        players.back()->client.Connect("2");
        Settle();
        return *players.back();
    }
    void Settle() { network.RunUntilIdle(); }

    Net::RoomOptions Options(int maxPlayers = 4) {
        Net::RoomOptions options;
        options.maxPlayers = maxPlayers;
        // "step" is left out of lobbyProperties, so members see three properties while the room
        // list shows two.
        options.properties = {{"game", 1}, {"speed", 0}, {"step", 4}};
        options.lobbyProperties = {"game", "speed"};
        return options;
    }

    // a creates "r", the others join it.
    void MakeRoom(std::initializer_list<Player*> members) {
        // The first member creates the room and so starts as its master. Joins are settled one at
        // a time, so members enter in list order. The function returns void because the ASSERT
        // macros need that.
        auto it = members.begin();
        ASSERT_TRUE((*it)->client.CreateRoom(std::string("r"), Options()));
        Settle();
        for (++it; it != members.end(); ++it) {
            ASSERT_TRUE((*it)->client.JoinRoom("r"));
            Settle();
        }
        // Forgets what setting up the room produced, so later expectations list just what the test
        // itself causes. The calls and roomListUpdates counters are left as they are.
        for (Player* p : members) {
            p->recorder.log.clear();
            p->recorder.changes.clear();
            p->recorder.copiesSeen.clear();
        }
    }

    // One-way trips take between 10 and 80 ms of simulated time. The network is declared before
    // players and therefore destroyed after them, as their transport factories refer to it.
    Net::InMemoryNetwork network{{.seed = 7, .minLatency = 0.01, .maxLatency = 0.08, .limits = {}}};
    std::deque<std::unique_ptr<Player>> players;
};

TEST_F(RoomClientTest, ConnectingReachesTheLobbyWithTheRoomList) {
    Player& a = Add("a");
    EXPECT_TRUE(a.client.IsConnected());
    EXPECT_THAT(a.recorder.log, ElementsAre("lobby"));
    EXPECT_EQ(a.recorder.roomListUpdates, 1);
    Player& b = Add("b");
    // No name is given, so the room gets one that the test can't know beforehand; below it is
    // compared with what b's own room says.
    b.client.CreateRoom(std::nullopt, Options(2));
    Settle();
    EXPECT_THAT(b.recorder.log, ElementsAre("lobby", "created", "joined"));
    ASSERT_THAT(a.client.RoomList(), SizeIs(1));
    const Net::RoomInfo& info = a.client.RoomList()[0];
    EXPECT_EQ(info.name, b.client.CurrentRoom()->name);
    EXPECT_EQ(info.playerCount, 1);
    EXPECT_EQ(info.maxPlayers, 2);
    // "step" is missing here because the room did not name it as a lobby property.
    EXPECT_EQ(info.properties, (PropertySet{{"game", 1}, {"speed", 0}}));
    EXPECT_TRUE(b.client.IsMasterClient());
}

TEST(RoomClientPagesTest, ALongRoomListIsPagedInWhole) {
    Net::ServerLimits limits;
    // A small byte budget for the list, so that 25 rooms have to reach the watcher in several
    // pages.
    limits.maxRoomListBytes = 700;
    limits.maxRoomsPerAddress = 100;  // every host on the network's one address
    Net::InMemoryNetwork network{
        {.seed = 3, .minLatency = 0.01, .maxLatency = 0.05, .limits = limits}};
    std::vector<std::unique_ptr<Player>> hosts;
    for (int i = 0; i < 25; ++i) {
        auto& host =
            *hosts.emplace_back(std::make_unique<Player>(network, "h" + std::to_string(i)));
        host.client.Connect("2");
        network.RunUntilIdle();
        Net::RoomOptions options;
        options.maxPlayers = 2;
        ASSERT_TRUE(host.client.CreateRoom("room" + std::to_string(i), options));
        network.RunUntilIdle();
    }
    // The watcher connects after the last room was made, so its list is put together from pages
    // and not from watching rooms appear.
    Player watcher(network, "w");
    watcher.client.Connect("2");
    network.RunUntilIdle();
    ASSERT_THAT(watcher.client.RoomList(), SizeIs(25));
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(watcher.client.RoomList()[static_cast<std::size_t>(i)].name,
                  "room" + std::to_string(i));
    // A change brings a new first page and the rest again.
    hosts.front()->client.LeaveRoom();
    // The host was alone in "room0", so leaving ends that room: 25 becomes 24, and "room1" moves
    // to the front.
    network.RunUntilIdle();
    ASSERT_THAT(watcher.client.RoomList(), SizeIs(24));
    EXPECT_EQ(watcher.client.RoomList().front().name, "room1");
}

// Both clients expect step 4 and write before the network runs. Whichever write reaches the server
// first makes step 5, so the other's expectation no longer holds and it changes nothing. Latency
// decides the winner, which is why state may be 1 or 2 but has to be the same for both.
TEST_F(RoomClientTest, SameCompareAndSetFromTwoClientsAppliesOnceAndBothHearTheWinner) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    a.client.SetProperties({{"step", 5}, {"state", 1}}, {{"step", 4}});
    b.client.SetProperties({{"step", 5}, {"state", 2}}, {{"step", 4}});
    // A write with an expectation waits for the server's verdict, so even the writer still reads
    // the old step and has heard nothing.
    EXPECT_EQ(a.client.CurrentRoom()->properties.at("step").AsInt(), 4) << "no local change";
    EXPECT_THAT(a.recorder.changes, SizeIs(0));
    Settle();
    ASSERT_THAT(a.recorder.changes, SizeIs(1));
    ASSERT_THAT(b.recorder.changes, SizeIs(1));
    EXPECT_EQ(a.recorder.changes[0], b.recorder.changes[0]);
    int winner = a.recorder.changes[0].at("state").AsInt();
    EXPECT_TRUE(winner == 1 || winner == 2);
    EXPECT_EQ(a.client.CurrentRoom()->properties, b.client.CurrentRoom()->properties);
    EXPECT_EQ(a.recorder.copiesSeen[0].at("state").AsInt(), winner)
        << "copy updated before handlers";
}

// A write without an expectation is applied to the writer's copy at once and its listeners run
// before SetProperties returns. The other member hears of it after the trip through the server.
TEST_F(RoomClientTest, PlainWriteRunsTheWritersHandlersInsideTheCallAndOnlyOnce) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    a.client.SetProperties({{"dropCard", "3-12"}, {"step", Value()}});
    ASSERT_THAT(a.recorder.changes, SizeIs(1)) << "inside the call";
    // An empty Value asks for removal. Listeners get the key with the empty Value, so they can see
    // what went away, while the room copy no longer contains the key.
    EXPECT_EQ(a.recorder.changes[0], (PropertySet{{"dropCard", "3-12"}, {"step", Value()}}));
    EXPECT_FALSE(a.recorder.copiesSeen[0].contains("step"));
    EXPECT_THAT(b.recorder.changes, SizeIs(0));
    Settle();
    EXPECT_THAT(a.recorder.changes, SizeIs(1)) << "the writer is not told again";
    ASSERT_THAT(b.recorder.changes, SizeIs(1));
    EXPECT_TRUE(b.recorder.changes[0].at("step").IsNothing());
    EXPECT_FALSE(b.client.CurrentRoom()->properties.contains("step"));
    EXPECT_EQ(a.client.CurrentRoom()->properties, b.client.CurrentRoom()->properties);
}

TEST_F(RoomClientTest, CrossingPlainWritesLeaveEveryCopyLikeTheServer) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    // b's write reaches the server first; a writes before hearing of it.
    b.client.SetProperties({{"current", 2}});
    // 5 ms is less than the shortest trip of 10 ms, so b's write is still under way when a writes,
    // and neither has seen the other's value.
    network.AdvanceTo(network.Now() + 0.005);
    a.client.SetProperties({{"current", 1}});
    Settle();
    // c joins after everything has settled and took no part in the writes, so its copy is what the
    // server handed out and serves as the measure for a and b.
    Player& c = Add("c");
    c.client.JoinRoom("r");
    Settle();
    const PropertySet& server = c.client.CurrentRoom()->properties;
    EXPECT_EQ(a.client.CurrentRoom()->properties, server);
    EXPECT_EQ(b.client.CurrentRoom()->properties, server);
}

TEST_F(RoomClientTest, MasterHandOverByRequestAndWhenTheMasterLeaves) {
    Player& a = Add("a");
    Player& b = Add("b");
    Player& c = Add("c");
    MakeRoom({&a, &b, &c});
    // The current master a names c by actor number. The three members, including a and c
    // themselves, hear of the switch once.
    a.client.SetMasterClient(c.client.LocalActor());
    Settle();
    for (Player* p : {&a, &b, &c}) {
        EXPECT_THAT(p->recorder.log, ElementsAre("master c"));
        p->recorder.log.clear();
    }
    EXPECT_TRUE(c.client.IsMasterClient());
    c.client.LeaveRoom();
    Settle();
    EXPECT_THAT(c.recorder.log, ElementsAre("left"));
    EXPECT_EQ(c.client.CurrentRoom(), nullptr);
    // The leaving comes before the new master, so a handler for "master" can rely on c being gone
    // already. The role goes to a, the first to have entered, and not to b.
    EXPECT_THAT(a.recorder.log, ElementsAre("memberLeft c", "master a"));
    EXPECT_THAT(b.recorder.log, ElementsAre("memberLeft c", "master a"));
}

TEST_F(RoomClientTest, DroppedConnectionCountsAsLeavingAndTheTokenGetsTheNicknameBack) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    // b connected last, so the last open connection is b's.
    network.Drop(network.OpenConnections().back());
    Settle();
    EXPECT_THAT(b.recorder.log, ElementsAre("disconnected connection lost"));
    EXPECT_EQ(b.client.CurrentRoom(), nullptr);
    EXPECT_THAT(a.recorder.log, ElementsAre("memberLeft b"));

    // A different client asks for the nickname while b is offline. The name stays reserved after
    // the drop, so this client is turned away before it reaches the lobby.
    Player& impostor = Add("b");
    EXPECT_THAT(impostor.recorder.log,
                ElementsAre("disconnected nicknameTaken: nickname belongs to another client"));

    b.recorder.log.clear();
    // The same client object connects again, and the server accepts it as the owner of the
    // nickname. It is not put back in the room and has to join again.
    b.client.Connect("2");
    Settle();
    b.client.JoinRoom("r");
    Settle();
    EXPECT_THAT(b.recorder.log, ElementsAre("lobby", "joined"));
}

TEST_F(RoomClientTest, JoinFailuresAndRandomJoins) {
    Player& a = Add("a");
    // With one place, the creator fills the room alone. Adding b settles the network, so the room
    // exists before b tries to join.
    a.client.CreateRoom(std::string("r"), Options(1));
    Player& b = Add("b");
    b.client.JoinRoom("nowhere");
    Settle();
    b.client.JoinRoom("r");
    Settle();
    // The properties and size match "r", but it is full, and a random join reports that as no
    // match instead of as a full room.
    b.client.JoinRandomRoom({{"game", 1}}, 1);
    Settle();
    EXPECT_THAT(b.recorder.log, ElementsAre("lobby", "joinFailed noSuchRoom", "joinFailed roomFull",
                                            "joinRandomFailed noMatchingRoom"));
    Player& c = Add("c");
    c.client.CreateRoom(std::nullopt, Options(4));
    Settle();
    b.recorder.log.clear();
    // c's room has four places and both properties, so the filter finds it; "r" was made for one
    // player and is still full.
    b.client.JoinRandomRoom({{"game", 1}, {"speed", 0}}, 4);
    Settle();
    EXPECT_THAT(b.recorder.log, ElementsAre("joined"));
    EXPECT_EQ(b.client.CurrentRoom()->name, c.client.CurrentRoom()->name);
    EXPECT_EQ(b.client.CurrentRoom()->members.size(), 2u);
}

TEST_F(RoomClientTest, RemoteCallsNameTheRealSender) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    // A call to all comes back to the caller too, so b ends up with two calls and a with one.
    b.client.CallAll("ReceiveMessage", {"hello", 0});
    a.client.CallMember(b.client.LocalActor(), "GiftReceived", {Value(Value::Strings{"rose"})});
    Settle();
    ASSERT_THAT(a.recorder.calls, SizeIs(1));
    EXPECT_EQ(a.recorder.calls[0].sender.nickname, "b");
    EXPECT_EQ(a.recorder.calls[0].args, (std::vector<Value>{"hello", 0}));
    ASSERT_THAT(b.recorder.calls, SizeIs(2));  // its own call to all, and the gift
    for (const Net::RemoteCall& call : b.recorder.calls) {
        // The sender is checked by method, so the test does not depend on which of the two calls
        // reached b first.
        EXPECT_EQ(call.sender.nickname, call.method == "GiftReceived" ? "a" : "b");
    }
}

TEST_F(RoomClientTest, ServerRefusalsReachTheListenerAndTheRoomGoesOn) {
    Player& a = Add("a");
    Player& b = Add("b");
    MakeRoom({&a, &b});
    // A key of 100 characters is over the server's limit. The refusal comes back through OnError,
    // and b's later write shows that the room still works.
    a.client.SetProperties({{std::string(100, 'k'), 1}});
    Settle();
    EXPECT_THAT(a.recorder.log, ElementsAre("error keyTooLong"));
    b.client.SetProperties({{"step", 9}});
    Settle();
    EXPECT_EQ(a.client.CurrentRoom()->properties.at("step").AsInt(), 9);
}

// The first listener removes itself and the one after it while the client is going through its
// listeners for "joined". The client has to cope with its list shrinking in mid-loop and must not
// call the removed second listener.
TEST_F(RoomClientTest, ListenersMayUnregisterDuringDispatch) {
    Player& a = Add("a");
    struct Leaving : Net::RoomListener {
        Net::RoomClient* client = nullptr;
        Net::RoomListener* other = nullptr;
        int heard = 0;
        void OnRoomJoined() override {
            ++heard;
            client->RemoveListener(*this);
            client->RemoveListener(*other);
        }
    } first;
    Recorder second;
    first.client = &a.client;
    first.other = &second;
    a.client.AddListener(first);
    a.client.AddListener(second);
    a.client.CreateRoom(std::nullopt, Options());
    Settle();
    EXPECT_EQ(first.heard, 1);
    // The one entry is "created", heard before the removal.
    EXPECT_THAT(second.log, SizeIs(1)) << "created, but not joined: it was removed";
}

// Everything the clients heard, in one transcript.
std::vector<std::string> Transcript(std::uint64_t seed) {
    // A wide range of latency, 1 to 200 ms, lets messages overtake those of other clients, so the
    // order of the transcript follows the seed.
    Net::InMemoryNetwork network{
        {.seed = seed, .minLatency = 0.001, .maxLatency = 0.2, .limits = {}}};
    std::vector<std::string> transcript;
    struct Logger : Net::RoomListener {
        std::vector<std::string>* out;
        std::string name;
        void OnPropertiesChanged(const PropertySet& changed) override {
            for (const auto& [key, value] : changed) {
                // AsInt throws for other kinds, so the writes below have to stick to integers.
                out->push_back(name + " " + key + "=" + std::to_string(value.AsInt()));
            }
        }
        void OnMemberJoined(const Net::Member& m) override {
            out->push_back(name + " +" + m.nickname);
        }
    };
    // A deque does not move its elements when it grows, so the references held by the loop and the
    // listeners registered with the clients stay valid.
    std::deque<Net::RoomClient> clients;
    std::deque<Logger> loggers;
    for (int i = 0; i < 4; ++i) {
        auto& client = clients.emplace_back(
            [](std::function<void()> t) { t(); },
            [&network](const Net::Dispatcher& d) { return network.CreateTransport(d); });
        auto& logger = loggers.emplace_back();
        logger.out = &transcript;
        logger.name = "p" + std::to_string(i);
        client.AddListener(logger);
        client.SetNickname(logger.name);
        client.Connect("2");
    }
    network.RunUntilIdle();
    clients[0].CreateRoom(std::string("r"), {});
    network.RunUntilIdle();
    for (int i = 1; i < 4; ++i) {
        // The three joins are sent without settling in between, so latency decides who enters
        // first.
        clients[i].JoinRoom("r");
    }
    network.RunUntilIdle();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 4; ++i) {
            clients[i].SetProperties({{"step", round + 1}, {"by", i}}, {{"step", round}});
            // Each client has its own key, so these writes never compete. With all four in the
            // room, four writes heard by four clients over five rounds give 80 lines, well over
            // the 40 the test asks for.
            clients[i].SetProperties({{"k" + std::to_string(i), round}});
        }
        network.RunUntilIdle();
    }
    return transcript;
}

TEST(InMemoryNetworkTest, SameSeedGivesTheSameRun) {
    auto first = Transcript(42);
    EXPECT_GT(first.size(), 40u);
    // Two separate runs have to agree line by line. This breaks if anything in the network or
    // client starts to depend on real time or unseeded chance.
    EXPECT_EQ(first, Transcript(42));
    EXPECT_NE(first, Transcript(43)) << "the seed should matter";
}

TEST(InMemoryNetworkTest, NothingArrivesBeforeTimeAdvances) {
    // Equal bounds fix each trip at 0.5 s, so arrival times can be worked out exactly.
    Net::InMemoryNetwork network{{.seed = 1, .minLatency = 0.5, .maxLatency = 0.5, .limits = {}}};
    Net::RoomClient client(
        [](std::function<void()> t) { t(); },
        [&network](const Net::Dispatcher& d) { return network.CreateTransport(d); });
    Recorder recorder;
    client.AddListener(recorder);
    client.SetNickname("a");
    client.Connect("2");
    network.AdvanceTo(1.4);  // open there and back (1.0), hello on its way
    EXPECT_THAT(recorder.log, SizeIs(0));
    // Four trips of 0.5 s end at 2.0, and what is due exactly at the given time is delivered too.
    network.AdvanceTo(2.0);  // hello at the server (1.5), welcome back (2.0)
    EXPECT_THAT(recorder.log, ElementsAre("lobby"));
}

TEST(OfflineRoomServiceTest, EverythingHappensInsideTheCall) {
    // Both callbacks fail the test if they are called. The factory uses ADD_FAILURE because FAIL
    // returns without a value, which a lambda returning a pointer can't do.
    Net::RoomClient client([](std::function<void()>) { FAIL() << "nothing is posted offline"; },
                           [](const Net::Dispatcher&) -> std::unique_ptr<Net::ClientTransport> {
                               ADD_FAILURE() << "no transport offline";
                               return nullptr;
                           });
    Recorder recorder(&client);
    client.AddListener(recorder);
    client.SetNickname("me");
    // Set before Connect, so that connecting does not ask for a transport.
    client.SetOfflineMode(true);
    client.Connect("2");
    Net::RoomOptions options;
    options.properties = {{"step", 4}, {"player0-ID", Value()}};
    ASSERT_TRUE(client.CreateRoom(std::nullopt, options));
    // Nothing had to be settled, and connecting offline logs no "lobby".
    EXPECT_THAT(recorder.log, ElementsAre("created", "joined"));
    EXPECT_TRUE(client.IsMasterClient());
    // A property created with an empty Value is dropped and does not become a key without content.
    EXPECT_EQ(client.CurrentRoom()->properties, (PropertySet{{"step", 4}}));

    // Step is 4, not 99, yet the write goes through. Online the server would refuse it, so code
    // that depends on losing such a race can't be tried out offline.
    client.SetProperties({{"step", 6}}, {{"step", 99}});
    ASSERT_THAT(recorder.changes, SizeIs(1)) << "a wrong expectation is still applied";
    EXPECT_EQ(recorder.copiesSeen[0].at("step").AsInt(), 6);
    client.SetProperties({{"step", Value()}});
    EXPECT_FALSE(client.CurrentRoom()->properties.contains("step"));

    client.CallAll("ReceiveMessage", {"hi"});
    ASSERT_THAT(recorder.calls, SizeIs(1));
    EXPECT_EQ(recorder.calls[0].sender.nickname, "me");
    EXPECT_TRUE(client.LeaveRoom());
    EXPECT_EQ(recorder.log.back(), "left");
}

TEST(ValueTest, ReadingTheWrongKindThrowsATypedError) {
    PropertySet props{{"step", 3}, {"Deck", Value(Value::Strings{"0-1"})}};
    EXPECT_THROW(props.at("step").AsString(), Net::ValueKindError);
    EXPECT_THROW(props.at("Deck").AsInt(), Net::ValueKindError);
    // An empty Value is a wrong kind as well: it throws and does not read as false.
    EXPECT_THROW(Value().AsBool(), Net::ValueKindError);
    EXPECT_EQ(props.at("Deck").AsStrings(), (Value::Strings{"0-1"}));
}

}  // namespace
}  // namespace NetTest
