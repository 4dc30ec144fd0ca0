/*
 * Plays a four-seat game on the authority server and sends it requests that must be refused,
 * checking the error code, the silence towards other members and the unchanged state. SetUp seats
 * two humans and two bots and lets time pass until a human is on turn, because the helpers that
 * pick the sender know only seats 0 and 1. State is mostly read through carol, who holds no seat
 * and so sees hands and deck as counts. Further tests check that hidden cards do not leak through
 * views, the room list or a join filter, and that authority rooms with unusable settings are not
 * created.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/authority_fixture.hpp"

namespace {

using NetTest::Json;

// Gathers the card names of a pile. A pile shown as a count instead of an array gives an empty
// set, so asking it whether a card is held means something only in the view of the hand's owner.
std::set<std::string> Names(const Json& pile) {
    std::set<std::string> names;
    if (pile.is_array())
        for (const Json& card : pile)
            names.insert(card.get<std::string>());
    return names;
}

// A Mau Mau table of four: alice (master) and bob seated, two bots, carol watching.
class HostileMember : public NetTest::AuthorityTest {
  protected:
    // The order matters: both humans claim their seats before alice hands seats 2 and 3 to bots.
    // The wait is bounded at 200 rounds of 0.5, so a game stuck on a bot fails the assertion
    // instead of hanging.
    void SetUp() override {
        alice = CreateRun("alice", "mau", 4);
        bob = JoinRoom("bob", "t");
        carol = JoinRoom("carol", "t");
        Claim(alice, 0, "alice");
        Claim(bob, 1, "bob");
        Request(alice,
                {{"type", "setProps"}, {"props", {{"player2-ID", "-1"}, {"player3-ID", "-1"}}}});
        // Bots move after their pause: on to a human's turn.
        for (int i = 0; i < 200 && Current() > 1; ++i)
            Wait(0.5);
        ASSERT_LE(Current(), 1);
    }

    // Read afresh on each call, so the answer follows the game. It is -1 while the room has no
    // "current" key.
    int Current() { return ViewOf(carol).value("current", -1); }
    int Step() { return ViewOf(carol).at("step").get<int>(); }
    // Right only while a human is on turn, since any seat other than 0 is taken for bob's.
    Net::ConnectionId OnTurn() { return Current() == 0 ? alice : bob; }
    Net::ConnectionId Waiting() { return Current() == 0 ? bob : alice; }

    // A card the seat on turn does not hold and nobody sees on the board.
    std::string CardNotHeld() {
        // The view must be that of the seat on turn. In another member's view this hand is a
        // number, Names would return an empty set, and a held card could be picked as not held.
        const Json view = ViewOf(OnTurn());
        const auto hand = Names(view.at("Hand" + std::to_string(Current())));
        const auto board = Names(view.at("Board"));
        // Tries the 52 names "0-0" to "3-12" in order. With "0-0" and "0-2" in hand and "0-1" on
        // the board, the result is "0-3".
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 0; rank < 13; ++rank) {
                const std::string name = std::to_string(suit) + "-" + std::to_string(rank);
                if (!hand.contains(name) && !board.contains(name))
                    return name;
            }
        return "";
    }

    Net::ConnectionId alice = 0, bob = 0, carol = 0;
};
SERVER_LOOPS_SUITE(HostileMember);

TEST_P(HostileMember, EachSeesOnlyItsOwnHand) {
    // Alice claimed seat 0, so Hand0 is the one hand she gets card by card.
    const Json mine = ViewOf(alice);
    EXPECT_TRUE(mine.at("Hand0").is_array());
    EXPECT_FALSE(mine.at("Hand0").empty());
    for (const char* other : {"Hand1", "Hand2", "Hand3"})
        EXPECT_TRUE(mine.at(other).is_number_integer()) << other;
    EXPECT_TRUE(mine.at("Deck").is_number_integer());
    EXPECT_FALSE(mine.contains("seed"));
    const Json watched = ViewOf(carol);
    for (const char* hand : {"Hand0", "Hand1", "Hand2", "Hand3"})
        EXPECT_TRUE(watched.at(hand).is_number_integer()) << hand;
    // The count shown to a spectator must agree with the real hand: if alice holds five cards,
    // carol reads 5.
    EXPECT_EQ(watched.at("Hand0").get<int>(), static_cast<int>(mine.at("Hand0").size()));
    EXPECT_TRUE(watched.at("Board").is_array());
    EXPECT_EQ(watched.at("game"), 2);
}

TEST_P(HostileMember, RefusedMovesAndWritesChangeNothingAndTheGameGoesOn) {
    // Taken once and used in the whole table. That works because each refusal must leave the step
    // alone; a case wrongly accepted would make the later ones stale.
    const int step = Step();
    const std::string notHeld = CardNotHeld();
    ASSERT_FALSE(notHeld.empty());
    const int onTurn = Current();
    // A role, not a connection, so that the table can be written without knowing which human is on
    // turn.
    enum Who { OnTurnSeat, WaitingSeat, Spectator };
    struct Case {
        const char* what;
        Who who;
        Json message;
        const char* code;
    };
    // Near misses are told apart by their code. A well-formed name that is not held is
    // "illegalMove", while "ace" or the number 12 is "badMove". Both step - 1 and step + 1 are
    // "staleStep", so only an exact match passes. The forged sender claims the actor and seat of
    // the player on turn, for example actor 1 and seat 0, yet gets "notYourTurn": the connection
    // decides who is moving, not the message. For the seat write, 1 - onTurn swaps 0 and 1.
    const Case cases[] = {
        {"out of turn",
         WaitingSeat,
         {{"type", "move"}, {"kind", "take"}, {"step", step}},
         "notYourTurn"},
        {"a card not held",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "drop"}, {"card", notHeld}, {"step", step}},
         "illegalMove"},
        {"a stale step",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "take"}, {"step", step - 1}},
         "staleStep"},
        {"a future step",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "take"}, {"step", step + 1}},
         "staleStep"},
        {"another game's kind",
         OnTurnSeat,
         {{"type", "move"},
          {"kind", "capture"},
          {"card", notHeld},
          {"cards", {notHeld}},
          {"step", step}},
         "badMove"},
        {"no step", OnTurnSeat, {{"type", "move"}, {"kind", "take"}}, "badMove"},
        {"no card name",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "drop"}, {"card", "ace"}, {"step", step}},
         "badMove"},
        {"a suit out of range",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "dropJack"}, {"card", notHeld}, {"suit", 7}, {"step", step}},
         "badMove"},
        {"a card of the wrong kind",
         OnTurnSeat,
         {{"type", "move"}, {"kind", "drop"}, {"card", 12}, {"step", step}},
         "badMove"},
        {"a spectator's move",
         Spectator,
         {{"type", "move"}, {"kind", "take"}, {"step", step}},
         "notSeated"},
        {"a forged sender",
         WaitingSeat,
         {{"type", "move"},
          {"kind", "take"},
          {"step", step},
          {"actor", onTurn == 0 ? 1 : 2},
          {"seat", onTurn},
          {"sender", onTurn == 0 ? 1 : 2}},
         "notYourTurn"},
        {"a raw write of a hand",
         OnTurnSeat,
         {{"type", "setProps"}, {"props", {{"Hand0", Json::array({"3-12", "3-11"})}}}},
         "readOnly"},
        {"a raw write of the deck",
         OnTurnSeat,
         {{"type", "setProps"}, {"props", {{"Deck", Json::array()}}}},
         "readOnly"},
        {"a raw write of the step",
         OnTurnSeat,
         {{"type", "setProps"}, {"props", {{"step", step + 5}}}},
         "readOnly"},
        {"a raw write of the state",
         WaitingSeat,
         {{"type", "setProps"}, {"props", {{"state", 8}}}},
         "readOnly"},
        {"a raw write of the seat on turn",
         WaitingSeat,
         {{"type", "casProps"},
          {"props", {{"current", 1 - onTurn}}},
          {"expected", {{"step", step}}}},
         "readOnly"},
        {"a raw write of points",
         OnTurnSeat,
         {{"type", "setProps"}, {"props", {{"player0-Points", 500}}}},
         "readOnly"},
        {"a hand probed by compare-and-set",
         WaitingSeat,
         {{"type", "casProps"},
          {"props", {{"chat", "hi"}}},
          {"expected", {{"Hand" + std::to_string(onTurn), Json::array({notHeld})}}}},
         "readOnly"},
        {"a seat taken over",
         WaitingSeat,
         {{"type", "setProps"},
          {"props", {{"player" + std::to_string(onTurn) + "-ID", onTurn == 0 ? "bob" : "alice"}}}},
         "readOnly"},
        {"a seat given to a bot by a member",
         WaitingSeat,
         {{"type", "setProps"}, {"props", {{"player" + std::to_string(onTurn) + "-ID", "-1"}}}},
         "readOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Net::ConnectionId sender = c.who == OnTurnSeat    ? OnTurn()
                                         : c.who == WaitingSeat ? Waiting()
                                                                : carol;
        // The comparison at the end of the round covers what a spectator sees, such as the board,
        // the step and the size of each hand.
        const Json before = ViewOf(carol);
        std::map<Net::ConnectionId, std::size_t> counts;
        // Only the sender may hear of a refusal. If bob sends and has 12 messages, he must then
        // have 13, while alice and carol keep their counts.
        for (Net::ConnectionId id : {alice, bob, carol})
            counts[id] = Received(id);
        Json message = c.message;
        message["v"] = 2;
        Raw(sender, message.dump());
        for (Net::ConnectionId id : {alice, bob, carol}) {
            // This has to stop the test, because the code below takes the last message as the
            // answer; without a new one it would judge an older message.
            ASSERT_EQ(Received(id), counts[id] + (id == sender ? 1 : 0)) << "connection " << id;
        }
        const Json& answer = sink.received[sender].back();
        const bool move = c.message.at("type") == "move";
        EXPECT_EQ(answer.at("type"), move ? "moveRefused" : "error");
        EXPECT_EQ(answer.at("code"), c.code);
        if (move) {
            // A refused move reports the server's current step, even when the request carried
            // another step or none.
            EXPECT_EQ(answer.at("step"), step);
        }
        EXPECT_EQ(ViewOf(carol), before);
    }

    // The game goes on: the seat on turn draws (or takes its penalty), everybody hears of it,
    // and sending that move again is stale, for the mover and for anyone replaying it.
    Json legal;
    // Both kinds are tried with the same step, since "take" may be refused where only the penalty
    // is legal. The loop stops at the first one that advances the game, so legal holds the move
    // that was accepted.
    for (const char* kind : {"take", "surrender"}) {
        legal = {{"type", "move"}, {"kind", kind}, {"step", step}};
        Move(OnTurn(), legal);
        if (Step() > step)
            break;
    }
    ASSERT_GT(Step(), step);
    EXPECT_EQ(ViewOf(alice).at("step"), ViewOf(bob).at("step"));
    // Uses the seat saved before the move, because OnTurn() may by now name the other player.
    const Net::ConnectionId mover = onTurn == 0 ? alice : bob;
    // The other player gets "staleStep" too, not "notYourTurn" as in the table, where the step was
    // right: a stale step is reported whoever is on turn.
    for (Net::ConnectionId replayer : {mover, onTurn == 0 ? bob : alice}) {
        Move(replayer, legal);
        EXPECT_EQ(sink.received[replayer].back().at("type"), "moveRefused");
        EXPECT_EQ(sink.received[replayer].back().at("code"), "staleStep");
    }
}

TEST_P(HostileMember, ChatAndOtherKeysWorkAsInAnyRoom) {
    // Unlike the points and the seat in the table above, this per-player key is open to members,
    // and the write reaches the other views.
    Request(bob, {{"type", "setProps"}, {"props", {{"player1-Gifts", Json::array({"pie"})}}}});
    EXPECT_EQ(ViewOf(carol).at("player1-Gifts"), Json::array({"pie"}));
    Request(alice, {{"type", "call"}, {"method", "ReceiveMessage"}, {"args", {"hello"}}});
    EXPECT_EQ(Take(carol, "call").size(), 1u);
}

TEST_P(HostileMember, ARoomListAndARandomJoinTellNoHiddenCard) {
    // Dave is connected but in no room, so he sees only what the lobby shows.
    const Net::ConnectionId dave = Connect("dave");
    const Json list = Take(dave, "roomList").back();
    ASSERT_EQ(list.at("rooms").size(), 1u);
    // Compares the whole object, so one extra key such as a hand or the seed would fail the test.
    EXPECT_EQ(list.at("rooms")[0].at("props"), Json({{"game", 2}, {"speed", 0}}));
    // A random join that tests a hand finds nothing, right or wrong.
    Request(dave, {{"type", "joinRandom"}, {"expected", {{"Hand2", Json::array()}}}});
    EXPECT_EQ(Take(dave, "joinRandomFailed").size(), 1u);
}

TEST(AuthorityCreate, RefusesWhatItCannotRun) {
    struct Case {
        Json authority;
        int seats;
        const char* code;
    };
    // A request of the wrong shape is "badMessage": no game, a speed of 3, or a plain string for
    // the authority. A readable request the server cannot run is "badValue": an unknown game, or
    // three seats for "cre".
    const Case cases[] = {
        {{{"game", "poker"}, {"speed", 0}}, 4, "badValue"},
        {{{"game", "cre"}, {"speed", 3}}, 4, "badMessage"},
        {{{"speed", 0}}, 4, "badMessage"},
        {"cre", 4, "badMessage"},
        {{{"game", "cre"}, {"speed", 0}}, 3, "badValue"},
    };
    for (const Case& c : cases) {
        // A new sink and core for each case, so that the last message read below belongs to this
        // case.
        NetTest::RecordingSink sink;
        Net::ServerCore core({}, sink);
        core.OnOpen(1, "1.2.3.4");
        core.OnMessage(1, R"({"v":2,"type":"hello","nick":"a"})");
        Json create = {
            {"v", 2}, {"type", "create"}, {"maxPlayers", c.seats}, {"authority", c.authority}};
        core.OnMessage(1, create.dump());
        core.Flush();
        const Json& answer = sink.received[1].back();
        EXPECT_EQ(answer.at("type"), "createFailed") << create.dump();
        EXPECT_EQ(answer.at("code"), c.code) << create.dump();
    }
}

// Lobby properties are shown to connections outside the room, so listing Hand1 would publish a
// hidden hand. The whole creation is refused, not just the key.
TEST_P(HostileMember, LobbyMayNotListAHiddenKey) {
    const Net::ConnectionId eve = CreateRoom("eve", {{"room", "u"},
                                                     {"maxPlayers", 2},
                                                     {"lobbyProps", {"Hand1"}},
                                                     {"authority", {{"game", "cre"}}}});
    EXPECT_EQ(Take(eve, "createFailed").at(0).at("code"), "badValue");
}

}  // namespace
