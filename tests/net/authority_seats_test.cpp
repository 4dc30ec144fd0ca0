#include <gtest/gtest.h>

#include <string>

#include "net/authority_fixture.hpp"

namespace {

using NetTest::Json;

// Crazy Eights for two humans: a player who lets the time run out, who leaves, who comes back
// with its token, and whose seat the master gives to a bot.
class Seats : public NetTest::AuthorityTest {
  protected:
    void SetUp() override {
        alice = CreateRun("alice", "cre", 2);
        aliceToken = Take(alice, "welcome").at(0).at("token").get<std::string>();
        bob = JoinRoom("bob", "t");
        Claim(alice, 0, "alice");
        Claim(bob, 1, "bob");
    }

    Json Room() { return ViewOf(bob); }
    int Step() { return Room().at("step").get<int>(); }

    Net::ConnectionId alice = 0, bob = 0;
    std::string aliceToken;
};
SERVER_LOOPS_SUITE(Seats);

TEST_P(Seats, TheDealWaitsForEverySeatAndATurnRunsOut) {
    const Json dealt = Room();
    ASSERT_TRUE(dealt.at("Hand1").is_array());
    EXPECT_EQ(dealt.at("Hand0").get<int>(), static_cast<int>(ViewOf(alice).at("Hand0").size()));
    const int step = Step();
    // Nobody moves: while the deal is shown and within the turn time nothing happens, then the
    // server moves for the seat.
    Wait(8);
    EXPECT_EQ(Step(), step);
    Wait(4);
    EXPECT_GT(Step(), step);
    EXPECT_EQ(ViewOf(alice).at("step"), ViewOf(bob).at("step"));
}

TEST_P(Seats, ALeaverIsWaitedForAndComesBackWithItsToken) {
    while (Room().at("current") != 0)
        Wait(1);
    const int step = Step();
    core.OnClose(alice);
    core.Flush();
    Wait(60);
    EXPECT_EQ(Step(), step);  // no time-out for a player who is not there

    const Net::ConnectionId back = ++lastId;
    core.OnOpen(back, "1.2.3.4");
    Request(back, {{"type", "hello"}, {"nick", "alice"}, {"token", aliceToken}});
    Request(back, {{"type", "join"}, {"room", "t"}});
    const Json view = ViewOf(back);
    ASSERT_TRUE(view.at("Hand0").is_array());
    EXPECT_TRUE(view.at("Hand1").is_number_integer());
    EXPECT_EQ(view.at("step"), step);
    Wait(9);
    EXPECT_GT(Step(), step);  // the turn time runs again for the returned player
}

TEST_P(Seats, TheMasterPutsABotOnADepartedSeat) {
    while (Room().at("current") != 0)
        Wait(1);
    core.OnClose(alice);  // bob is master now
    core.Flush();
    Request(bob, {{"type", "setProps"}, {"props", {{"player0-ID", "bob"}}}});
    EXPECT_EQ(Take(bob, "error").back().at("code"), "readOnly");
    const int step = Step();
    Wait(20);
    EXPECT_EQ(Step(), step);
    Request(bob, {{"type", "setProps"}, {"props", {{"player0-ID", "-1"}}}});
    EXPECT_EQ(Take(bob, "error").size(), 1u);  // only the refusal above
    Wait(1);                                   // a bot's pause in a room of two
    EXPECT_GT(Step(), step);
}

TEST_P(Seats, BeforeTheDealSeatsAreClaimedOnlyForOneselfOrABot) {
    const Net::ConnectionId dave = CreateRun("dave", "tbl", 4, "u");
    const Net::ConnectionId erin = JoinRoom("erin", "u");
    Claim(dave, 0, "dave");
    Request(erin, {{"type", "setProps"}, {"props", {{"player1-ID", "dave"}}}});
    EXPECT_EQ(Take(erin, "error").back().at("code"), "readOnly");
    Request(erin, {{"type", "setProps"}, {"props", {{"player0-ID", nullptr}}}});
    EXPECT_EQ(Take(erin, "error").back().at("code"), "readOnly");
    Request(erin, {{"type", "casProps"},
                   {"props", {{"player1-ID", "erin"}}},
                   {"expected", {{"player1-ID", nullptr}}}});
    EXPECT_EQ(ViewOf(dave).at("player1-ID"), "erin");
    // dave leaves his seat free again; nothing is dealt while a seat is empty.
    Request(dave, {{"type", "setProps"}, {"props", {{"player0-ID", nullptr}}}});
    Request(dave, {{"type", "setProps"}, {"props", {{"player2-ID", "-1"}, {"player3-ID", "-1"}}}});
    EXPECT_EQ(ViewOf(erin).at("step"), 0);
}

}  // namespace
