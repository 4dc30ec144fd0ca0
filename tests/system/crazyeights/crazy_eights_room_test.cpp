/*
 * Takes "b" out of a running four-seat game by leaving, by a lost connection and by a crash, and
 * checks how the table of "a" carries on. Each test opens the room, plays until the seat after b's
 * is on turn, removes b and then waits with RunUntil for the outcome within a time limit. Lambdas
 * given to In look at one client's own table, while Props and heard show the room's properties and
 * the writes that reached a client, so the tests compare both. AnswerSuits is called inside the
 * long waits, so that an open suit dialog cannot stall them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "system/crazyeights/crazy_eights_world.hpp"

namespace {

using namespace CrazyEightsWorld;

// Two humans, "a" (the master, seat 0) and "b" (seat 1), and two bots online; "b" goes away
// in the middle of a game.
class CrazyEightsRoomTest : public Fixture {
  protected:
    // PlayIntoTheGame waits for seat SeatOfB + 1, here 2, so b must not hold the last seat of the
    // room.
    static constexpr int SeatOfB = 1;

    // Searches the table of the client whose In is running, so it has to be called inside In. The
    // result is null if nobody has the seat.
    static Core::Player* AtSeat(int seat) {
        for (Core::Player* p : Core::RoomTable::Players())
            if (p->Seat == seat)
                return p;
        return nullptr;
    }

    // Reads only the object's own active flag, whatever its parents' state, and takes a missing
    // component as not shown.
    static bool Shown(const Platform::Component* c) {
        return c != nullptr && c->Owner().ActiveSelf();
    }

    // Humans whose turn timer laid an eight name clubs.
    void AnswerSuits() {
        for (auto& client : clients)
            client->In([] {
                // Every client is asked for its own dialog. Existing may give null, so that is
                // checked before IsShown.
                UI::SuitDialog* dialog = UI::SuitDialog::Existing();
                if (dialog != nullptr && dialog->IsShown())
                    dialog->ButtonOf(Cards::CardSuit::Club)->Press();
                return 0;
            });
    }

    // Runs until the game is a few moves in, with the player after "b" on turn.
    void PlayIntoTheGame(Client& a) {
        ASSERT_TRUE(RunUntil(
            [&] {
                AnswerSuits();
                const auto& props = a.Props();
                // With seat 2 on turn, b has just played, and the turns of the other three seats
                // come before its next one. That leaves time to remove b and watch the offline
                // mark appear.
                return StepOf(props) >= 6 && StateOf(props) == static_cast<int>(State::Play) &&
                       props.at("current").AsInt() == SeatOfB + 1;
            },
            300));
    }

    bool OfflineShownOn(Client& watcher) {
        // Asks the watcher's table, since b's own client is the one that has gone.
        return watcher.In([] { return Shown(AtSeat(SeatOfB)->OfflineImage); });
    }

    // The first "state" write at or after `from` in what the client heard, or -1.
    static int StateWritten(const Client& client, std::size_t from, State state) {
        // `from` is an index into heard, but the result is the step number inside the write found
        // there. Steps are not negative, so callers test for >= 0.
        for (std::size_t i = from; i < client.heard.size(); ++i)
            if (StateOf(client.heard[i]) == static_cast<int>(state))
                return StepOf(client.heard[i]);
        return -1;
    }
};

TEST_F(CrazyEightsRoomTest, AHumanWhoLeavesIsShownOfflineAndTheMastersBotPlaysOnToTheEnd) {
    Client& a = AddClient("a", false);
    Client& b = AddClient("b", false);
    CreateAndOpen(a, Room(4, {"a", "b"}));
    Join(b);
    PlayIntoTheGame(a);
    // The rest of the test looks at seat 1 from a's side, so b itself must first agree that it
    // sits there.
    ASSERT_EQ(b.In([] { return Core::RoomTable::Me()->Seat; }), SeatOfB);

    // A deliberate leave; the other two tests cut the connection with Disconnect instead.
    b.room->LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return OfflineShownOn(a); }, 5));
    a.In([] {
        Core::Player* gone = AtSeat(SeatOfB);
        // Going offline does not make the seat a bot by itself: Bot stays false until the master
        // presses the button.
        EXPECT_FALSE(gone->Bot);
        ASSERT_TRUE(Shown(gone->ReplaceWithBotButton)) << "a is the master";
        gone->ReplaceWithBotButton->Press();
    });
    const std::size_t replacedAt = a.heard.size();
    // The seat's property held b's id; "-1" in its place is the sign that the replacement has
    // reached the room.
    ASSERT_TRUE(RunUntil(
        [&] { return a.Props().at(Core::Player::PropId(SeatOfB)) == Net::Value("-1"); }, 5));
    a.In([] {
        Core::Player* bot = AtSeat(SeatOfB);
        EXPECT_TRUE(bot->Bot);
        EXPECT_TRUE(bot->Local()) << "the master plays the bot";
        EXPECT_FALSE(Shown(bot->ReplaceWithBotButton));
        return 0;
    });

    // The bot takes the seat's turns: the game reaches its end.
    int endStep = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerSuits();
            endStep = StateWritten(a, replacedAt, State::End);
            return endStep >= 0;
        },
        3000));
    int turnsOfTheSeat = 0;
    for (std::size_t i = replacedAt; i < a.heard.size(); ++i) {
        auto current = a.heard[i].find("current");
        // Adds 1 or 0 per write. A write may lack "current", so the end of the map is ruled out
        // before the value is read.
        turnsOfTheSeat += current != a.heard[i].end() && current->second.AsInt() == SeatOfB;
    }
    EXPECT_GT(turnsOfTheSeat, 0) << "the seat came to turn after the replacement";
    RunFor(5);
    // The seat on turn after the game is the winner's: if it is 2, the points by seat must be 0,
    // 0, 1, 0.
    const int winner = a.Props().at("current").AsInt();
    a.In([&] {
        for (Core::Player* p : Core::RoomTable::Players())
            EXPECT_EQ(p->Points, p->Seat == winner ? 1 : 0) << "seat " << p->Seat;
        return 0;
    });
}

TEST_F(CrazyEightsRoomTest, AHumanWhoComesBackWithItsTokenTakesItsSeatAndPlaysItsNextTurn) {
    Client& a = AddClient("a", false);
    Client& b = AddClient("b", false);
    // Taken while b is still connected, because the later client needs it to claim the same seat.
    const std::string token = b.room->ReconnectToken();
    ASSERT_FALSE(token.empty());
    CreateAndOpen(a, Room(4, {"a", "b"}));
    Join(b);
    PlayIntoTheGame(a);

    b.room->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return OfflineShownOn(a); }, 5));

    Client& back = AddClient("b", false, token);
    Join(back);
    ASSERT_TRUE(RunUntil([&] { return !OfflineShownOn(a); }, 5));
    a.In([] {
        EXPECT_FALSE(Shown(AtSeat(SeatOfB)->ReplaceWithBotButton));
        EXPECT_FALSE(AtSeat(SeatOfB)->Bot);
        return 0;
    });
    back.In([] {
        Core::Player* me = Core::RoomTable::Me();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->Seat, SeatOfB);
    });

    // Its next turn: the returned client lays a card it may lay, or draws.
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerSuits();
            return back.Props().at("current").AsInt() == SeatOfB &&
                   back.In([&] { return back.game->Timer->Running(); });
        },
        300));
    // Noted before the move, which must then be the very next step: a turn at step 12 is answered
    // by the write of step 13.
    const int turnStep = StepOf(back.Props());
    const Strings playable = Clickable(back);
    back.In([&] {
        if (playable.empty()) {
            back.game->AltActionButton->Press();
            return 0;
        }
        for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
            if (card->Owner().Name() == playable.front())
                card->Owner().GetComponent<Cards::Clickable>()->OnClickCb();
        return 0;
    });
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerSuits();
            return WriteOfStep(a, turnStep + 1) != nullptr;
        },
        10));
    const Net::PropertySet& move = *WriteOfStep(a, turnStep + 1);
    // With nothing to lay, the button either draws or passes, depending on whether cards are left
    // to draw, so both states are accepted.
    if (playable.empty()) {
        EXPECT_TRUE(StateOf(move) == static_cast<int>(State::Taken) ||
                    StateOf(move) == static_cast<int>(State::Passed));
    } else {
        EXPECT_EQ(move.at("dropCard"), Net::Value(playable.front()));
    }
}

// "b"'s program dies: nobody presses "replace with bot", yet after the grace time the master
// plays b's turns as a bot with b's name and the offline mark; b comes back with its token and
// plays its own turns again.
TEST_F(CrazyEightsRoomTest, ACrashedHumansSeatIsPlayedByTheMasterAfterTheGraceUntilItComesBack) {
    Client& a = AddClient("a", false);
    Client& b = AddClient("b", false);
    constexpr int grace = 10;
    a.In([] {
        // Set on a, the master, as its client is the one that takes over the seat.
        Platform::Engine::Current().Settings().SetInt(Core::Player::PrefsAbsentGrace, grace);
        return 0;
    });
    const std::string token = b.room->ReconnectToken();
    CreateAndOpen(a, Room(4, {"a", "b"}));
    Join(b);
    PlayIntoTheGame(a);

    b.room->Disconnect();
    const double gone = now;
    ASSERT_TRUE(RunUntil([&] { return OfflineShownOn(a); }, 5));
    // The mark was awaited for at most 5 seconds, so the grace of 10 is still running here.
    EXPECT_FALSE(a.In([] { return AtSeat(SeatOfB)->StandIn; })) << "not before the grace";

    // The table reaches b's turn and moves on past it, though nobody replaced b.
    const std::size_t leftAt = a.heard.size();
    double firstBMove = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerSuits();
            // Counted afresh from leftAt at each poll, so no write is counted twice.
            int bTurns = 0;
            // The last write is left out: a turn of b counts only when another write has followed
            // it, which shows that somebody played it.
            for (std::size_t i = leftAt; i + 1 < a.heard.size(); ++i) {
                auto current = a.heard[i].find("current");
                if (current != a.heard[i].end() && current->second.AsInt() == SeatOfB &&
                    StateOf(a.heard[i]) == static_cast<int>(State::Play))
                    ++bTurns;
            }
            if (bTurns > 0 && firstBMove < 0)
                firstBMove = now;
            return bTurns >= 2;
        },
        600));
    // If b went at 40, its first move may not come before 50.
    EXPECT_GE(firstBMove - gone, grace) << "the seat waited for its holder during the grace";
    a.In([] {
        Core::Player* seat = AtSeat(SeatOfB);
        EXPECT_TRUE(seat->StandIn);
        EXPECT_FALSE(seat->Bot);
        EXPECT_EQ(seat->Id, "b") << "the seat stays b's";
        EXPECT_TRUE(Shown(seat->OfflineImage)) << "the offline mark stays";
        return 0;
    });
    EXPECT_EQ(a.Props().at(Core::Player::PropId(SeatOfB)), Net::Value("b"));

    // b restarts with its token and plays its next turn with its own timer.
    Client& back = AddClient("b", false, token);
    back.In([] { return Core::LobbySelections::Current().Returning = true; });
    Join(back);
    ASSERT_TRUE(RunUntil([&] { return !OfflineShownOn(a); }, 5));
    EXPECT_FALSE(a.In([] { return AtSeat(SeatOfB)->StandIn; }));
    // A running timer on b's own client shows that the turn is back in its hands and no longer the
    // master's.
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerSuits();
            return back.Props().at("current").AsInt() == SeatOfB &&
                   StateOf(back.Props()) == static_cast<int>(State::Play) &&
                   back.In([&] { return back.game->Timer->Running(); });
        },
        300));
}

}  // namespace
