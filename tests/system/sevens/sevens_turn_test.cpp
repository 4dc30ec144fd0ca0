/*
 * Checks what a human on turn can do and what happens when he does nothing. Seat0OnTurn resumes a
 * two-seat room with seat 0 to move and notes when its game came into play; the tests then click,
 * press the button or let time pass. The result is read from the write of step 51, and the
 * client's handlers, colours, button and timer are examined around it. Delays are measured from
 * the noted start, so the helper has to run before any of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/sevens/states/state.hpp"
#include "system/sevens/sevens_world.hpp"

namespace {

using Games::Sevens::States::State;
using SevensWorld::ClickOf;
using SevensWorld::Client;
using SevensWorld::Names;
using SevensWorld::StateOf;
using SevensWorld::Strings;

// Gives the integer form in which the room stores a state.
constexpr int S(State state) {
    return static_cast<int>(state);
}

// The colour of a card that may be played, and of all cards once the turn is over.
constexpr Platform::Color kWhite{1, 1, 1, 1};
// The colour of a card that cannot continue the trick.
constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Returns null when no card has that name. The tests use the result without checking it, so they
// may only ask for cards still in the hand.
Cards::Card* Named(const Cards::CardStack* stack, const std::string& name) {
    for (Cards::Card* card : stack->Cards)
        if (card->Owner().Name() == name)
            return card;
    return nullptr;
}

class SevensTurnTest : public SevensWorld::Fixture {
  protected:
    // Seat 0 ("a", holding its turns) on turn in `state`, seat 1 a bot or the human "b".
    Client& Seat0OnTurn(State state, const Strings& hand, const Strings& board, int speed,
                        bool twoHumans = false) {
        Client& a = AddClient("a");
        a.human = Client::Human::Holds;
        Client* b = twoHumans ? &AddClient("b") : nullptr;
        // Seat 0 is leader and on turn, so cards at even places of the board are its own and those
        // at odd places belong to seat 1.
        const Net::PropertySet game{{"first", 0},
                                    {"current", 0},
                                    {"last", 0},
                                    {"Hand0", hand},
                                    {"Hand1", Strings{"3-5", "3-6", "3-7"}},
                                    {"Board", board},
                                    {"Deck", Strings{"3-9", "3-10"}}};
        std::vector<std::string> humans{"a"};
        if (twoHumans)
            humans.push_back("b");
        // With two humans the other one opens the room, so that "a" is not alone when its
        // game starts.
        if (b != nullptr) {
            b->human = Client::Human::Holds;
            CreateAndOpen(*b, Resumed(2, S(state), 50, game, humans, speed));
            Join(a);
        } else {
            CreateAndOpen(a, Resumed(2, S(state), 50, game, humans, speed));
        }
        // A negative value marks a game that has not started. The condition below records the time
        // only once, at the first step where "a" is in play.
        started = -1;
        // An EXPECT, since gtest's ASSERT macros need a function returning void and this one
        // returns the client.
        EXPECT_TRUE(RunUntil(
            [&] {
                if (a.In([&] { return a.game->InPlay && Core::RoomTable::Playing(); }) && started < 0)
                    started = now;
                return started >= 0;
            },
            10));
        return a;
    }

    // The card must still be in the player's hand, because the result of Named is used directly.
    Platform::Color ColorOf(Client& client, const std::string& name) {
        return client.In([&] {
            return Named(Core::RoomTable::Me()->Hand, name)
                ->Owner()
                .GetComponent<Platform::Image>()
                ->GetColor();
        });
    }

    bool ButtonShown(Client& client) {
        return client.In([&] { return client.game->AltActionButton->Owner().ActiveSelf(); });
    }

    // World time at which seat 0's game came into play; subtracted from TimeOfStep to get the
    // length of a turn.
    double started = -1;
};

TEST_F(SevensTurnTest, AHumanMayPlayAnyCardInPlayAndTheTimeOutPlaysTheLastOne) {
    Client& a = Seat0OnTurn(State::Play, {"0-12", "1-9", "2-6"}, {}, 1);
    a.In([&] {
        for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
            EXPECT_NE(ClickOf(card), nullptr) << card->Owner().Name();
        EXPECT_TRUE(a.game->Timer->Running());
    });
    EXPECT_FALSE(ButtonShown(a));
    // Together with the wait below this places the time-out between 3.9 and 4.4 seconds.
    RunFor(3.9);
    EXPECT_EQ(WriteOfStep(a, 51), nullptr) << "four seconds when fast";
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 51) != nullptr; }, 0.5));
    const Net::PropertySet& write = *WriteOfStep(a, 51);
    EXPECT_EQ(StateOf(write), S(State::Played));
    // "2-6" is the last card of the hand given above.
    EXPECT_EQ(write.at("card"), Net::Value("2-6"));
    a.In([&] {
        EXPECT_FALSE(a.game->Timer->Running());
        for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
            EXPECT_EQ(ClickOf(card), nullptr) << "handlers removed";
    });
}

TEST_F(SevensTurnTest, AClickPlaysTheCardAndStopsTheTimer) {
    Client& a = Seat0OnTurn(State::Play, {"0-12", "1-9", "2-6"}, {"3-8"}, 0);
    // Lets part of the turn pass, so that the click meets a running timer well before its end.
    RunFor(1);
    a.In([&] {
        ClickOf(Named(Core::RoomTable::Me()->Hand, "0-12"))->OnClickCb();
        return 0;
    });
    ASSERT_NE(WriteOfStep(a, 51), nullptr) << "a human's write is applied at once";
    EXPECT_EQ(WriteOfStep(a, 51)->at("card"), Net::Value("0-12"));
    a.In([&] { EXPECT_FALSE(a.game->Timer->Running()); });
}

TEST_F(SevensTurnTest, ALeaderWithAContinuationCardGetsTheButtonAndOnlyThoseCards) {
    // King led; the other player holds the trick with a Seven. Every card lies in one pile.
    Client& a =
        Seat0OnTurn(State::PlayOrSurrend, {"1-11", "2-9", "1-5", "0-8"}, {"0-11", "2-5"}, 0);
    EXPECT_TRUE(ButtonShown(a));
    a.In([&] {
        Cards::CardStack* hand = Core::RoomTable::Me()->Hand;
        // With a King led, "1-11" continues by rank and "1-5" as a Seven. The Nine and the Ten do
        // neither, so they get no click handler and turn grey.
        EXPECT_NE(ClickOf(Named(hand, "1-11")), nullptr);
        EXPECT_NE(ClickOf(Named(hand, "1-5")), nullptr);
        EXPECT_EQ(ClickOf(Named(hand, "2-9")), nullptr);
        EXPECT_EQ(ClickOf(Named(hand, "0-8")), nullptr);
    });
    EXPECT_EQ(ColorOf(a, "2-9"), kGrey);
    EXPECT_EQ(ColorOf(a, "0-8"), kGrey);
    EXPECT_EQ(ColorOf(a, "1-5"), kWhite);

    a.In([&] {
        ClickOf(Named(Core::RoomTable::Me()->Hand, "1-5"))->OnClickCb();
        return 0;
    });
    ASSERT_NE(WriteOfStep(a, 51), nullptr);
    EXPECT_EQ(StateOf(*WriteOfStep(a, 51)), S(State::Played));
    EXPECT_EQ(WriteOfStep(a, 51)->at("card"), Net::Value("1-5"));
    EXPECT_FALSE(ButtonShown(a));
    a.In([&] {
        // A subscriber left behind would let a later press answer a turn that is already over.
        EXPECT_FALSE(a.game->AltActionButton->OnClick().HasSubscribers());
        EXPECT_FALSE(a.game->Timer->Running());
    });
    // The cards that stay in the hand must lose their grey when the turn ends, or they would look
    // unplayable in the next one.
    EXPECT_EQ(ColorOf(a, "2-9"), kWhite);
    EXPECT_EQ(ColorOf(a, "0-8"), kWhite);
}

TEST_F(SevensTurnTest, TheSurrenderButtonGivesTheTrickUp) {
    Client& a = Seat0OnTurn(State::PlayOrSurrend, {"1-11", "2-9"}, {"0-11", "2-5"}, 0);
    a.In([&] {
        EXPECT_EQ(
            a.game->AltActionButton->Owner().GetComponentInChildren<Platform::Text>()->GetText(),
            "Give up the trick");
        a.game->AltActionButton->Press();
        return 0;
    });
    ASSERT_NE(WriteOfStep(a, 51), nullptr);
    EXPECT_EQ(StateOf(*WriteOfStep(a, 51)), S(State::Surrended));
    EXPECT_FALSE(ButtonShown(a));
    EXPECT_EQ(ColorOf(a, "2-9"), kWhite);
    // The trick goes to the holder, seat 1, who leads the next one.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 53) != nullptr; }, 3));
    // Giving up takes two more steps: 52 ends the round and 53 hands over the trick. The Seven at
    // index 1 was laid by seat 1, so the trick goes to Pile1.
    EXPECT_EQ(StateOf(*WriteOfStep(a, 52)), S(State::RoundEnd));
    const Net::PropertySet& taken = *WriteOfStep(a, 53);
    EXPECT_EQ(StateOf(taken), S(State::RoundStart));
    EXPECT_EQ(taken.at("Pile1"), Net::Value(Strings{"0-11", "2-5"}));
    EXPECT_EQ(taken.at("first"), Net::Value(1));
}

TEST_F(SevensTurnTest, TheTimeOutOfALeaderWithAContinuationCardGivesUp) {
    Client& a = Seat0OnTurn(State::PlayOrSurrend, {"1-11", "2-9"}, {"0-11", "2-5"}, 0);
    // The time-out must fall between 9.9 and 10.4 seconds. Here it gives up, whereas in Play it
    // plays a card.
    RunFor(9.9);
    EXPECT_EQ(WriteOfStep(a, 51), nullptr) << "ten seconds at normal speed";
    EXPECT_TRUE(ButtonShown(a));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 51) != nullptr; }, 0.5));
    EXPECT_EQ(StateOf(*WriteOfStep(a, 51)), S(State::Surrended));
    EXPECT_FALSE(ButtonShown(a));
}

TEST_F(SevensTurnTest, ALeaderWithNothingToContinueGivesUpAfterTheBotTimeWhenAlone) {
    // Neither Nine matches the King or is a Seven, so there is no choice to offer: no button, no
    // timer.
    Client& a = Seat0OnTurn(State::PlayOrSurrend, {"1-9", "2-9"}, {"0-11", "2-5"}, 0);
    EXPECT_FALSE(ButtonShown(a));
    a.In([&] { EXPECT_FALSE(a.game->Timer->Running()) << "the human is not asked"; });
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 51) != nullptr; }, 5));
    EXPECT_EQ(StateOf(*WriteOfStep(a, 51)), S(State::Surrended));
    // Measured from the start of play, not from the creation of the room, so that opening it does
    // not count as waiting.
    const double delay = TimeOfStep(a, 51) - started;
    const double botTime = a.In([] { return Core::RoomTable::BotTime(); });
    EXPECT_NEAR(delay, botTime, 0.05);
}

TEST_F(SevensTurnTest, ALeaderWithNothingToContinueWaitsAWholeRandomTimeWithOtherHumans) {
    Client& a = Seat0OnTurn(State::PlayOrSurrend, {"1-9", "2-9"}, {"0-11", "2-5"}, 0, true);
    // The limit of 12 lies above the longest wait allowed below, so a wait that is too long fails
    // on its own bound.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 51) != nullptr; }, 12));
    EXPECT_EQ(StateOf(*WriteOfStep(a, 51)), S(State::Surrended));
    const double delay = TimeOfStep(a, 51) - started;
    EXPECT_GE(delay, 2 - 0.05);
    EXPECT_LE(delay, 9 + 0.05) << "below the turn time of ten seconds";
    // The tolerance of 0.05 allows for the write landing on a simulation step next to the full
    // second.
    EXPECT_NEAR(delay, std::round(delay), 0.05) << "a whole number of seconds";
}

}  // namespace
