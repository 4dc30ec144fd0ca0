/*
 * Puts clients at chosen points of a crazy eights game and checks what the table lets a player do,
 * what is written to the room and when. ResumeOnTurn opens a room whose properties already hold a
 * turn at step 7, so the move made there is the write of step 8 and its consequence step 9; the
 * tests wait for these with WriteOfStep and read the state, card and suit from them. Other tests
 * play from the deal to the end and check the points, the next game's deck and how an
 * advertisement holds the turn. RunUntil and RunFor move the clock that the time checks read from
 * now.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/action_label.hpp"
#include "system/crazyeights/crazy_eights_world.hpp"

namespace {

using namespace CrazyEightsWorld;

// Suits: 0 club, 1 diamond, 2 heart, 3 spade. Ranks: 3 five, 6 eight, 10 queen, 11 king.
class CrazyEightsTableTest : public Fixture {
  protected:
    // Client "a" on seat 0 of a two-seat offline room, on turn in the play state at step 7.
    Client& ResumeOnTurn(const Strings& hand, const Strings& board, int chosenSuit,
                         const Strings& deck) {
        Client& a = AddClient("a", true);
        // The last card of Board is its top, and the first of Deck is drawn next. Seat 1 always
        // holds 3-0 and 3-1, so a test must not put these two in another pile.
        CreateAndOpen(a, Room(2, {"a"},
                              {{"state", static_cast<int>(State::Play)},
                               {"step", 7},
                               {"current", 0},
                               {"chosenSuit", chosenSuit},
                               {"Deck", deck},
                               {"Board", board},
                               {"Hand0", hand},
                               {"Hand1", Strings{"3-0", "3-1"}}}));
        return a;
    }

    // Besides the timer itself, this tells the tests that the table is set up and the human can
    // act, so they wait for it before any click.
    static bool TimerRunning(Client& client) {
        return client.In([&] { return client.game->Timer->Running(); });
    }
};

TEST_F(CrazyEightsTableTest, OnAnEightOnlyTheNamedSuitOrAnEightIsPlayableAndTheMoveIsStepEight) {
    // Hearts are named on the eight of diamonds. The king of hearts follows the name and the eight
    // of spades goes on anything, but the five of diamonds matches only the eight's own suit.
    Client& a = ResumeOnTurn({"2-11", "1-3", "3-6"}, {"0-0", "1-6"}, 2, {"0-9"});
    ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 5));
    EXPECT_EQ(Clickable(a), (Strings{"2-11", "3-6"})) << "not the five of diamonds";

    a.In([&] {
        Core::RoomTable::Me()->Hand->Cards.front()->Owner().GetComponent<Cards::Clickable>()->OnClickCb();
        return 0;
    });
    // Waits for step 9, one past the drop, because the board with the new card and the next seat
    // on turn are checked below as they stand after the drop is carried out.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 9) != nullptr; }, 10));
    const Net::PropertySet& drop = *WriteOfStep(a, 8);
    EXPECT_EQ(StateOf(drop), static_cast<int>(State::Dropped));
    EXPECT_EQ(drop.at("dropCard"), Net::Value("2-11"));
    EXPECT_EQ(a.Props().at("Board"), Net::Value(Strings{"0-0", "1-6", "2-11"}));
    EXPECT_EQ(a.Props().at("current"), Net::Value(1));
}

TEST_F(CrazyEightsTableTest, ATimeOutOnAnEightNamesTheSuitTheBotsRuleNamesWithoutTheDialog) {
    // The eight of spades is the last playable card; the hand holds diamonds most.
    Client& a = ResumeOnTurn({"2-11", "1-3", "1-5", "3-6"}, {"0-0", "1-6"}, 2, {"0-9"});
    ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 5));
    // Nobody clicks, so the move can only come from the timer; the extra second leaves room for
    // the write.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 8) != nullptr; }, a.game->TurnTime + 1.0));
    const Net::PropertySet& drop = *WriteOfStep(a, 8);
    EXPECT_EQ(StateOf(drop), static_cast<int>(State::DroppedEight));
    EXPECT_EQ(drop.at("dropCard"), Net::Value("3-6"));
    // The hand has two diamonds against one heart and one spade, the eight itself included, so
    // diamonds, suit 1, is named.
    EXPECT_EQ(drop.at("chosenSuit"), Net::Value(1));
    EXPECT_FALSE(a.In([] { return UI::SuitDialog::Existing()->IsShown(); }));
}

TEST_F(CrazyEightsTableTest, AnEightThePlayerChoseWaitsForItsSuitWithoutALimit) {
    Client& a = ResumeOnTurn({"2-11", "3-6", "1-3"}, {"0-0", "1-6"}, 2, {"0-9"});
    ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 5));
    a.In([&] {
        // Found by name, as the eight is not the first card of the hand.
        Platform::GameObject::Find("3-6")->GetComponent<Cards::Clickable>()->OnClickCb();
        return 0;
    });
    EXPECT_TRUE(a.In([] { return UI::SuitDialog::Existing()->IsShown(); }));
    // The click stops the turn timer, so it cannot run out and choose for the player while the
    // dialog is open.
    EXPECT_FALSE(TimerRunning(a));

    // No limit on the choice: nothing is written until a suit is named.
    RunFor(60);
    EXPECT_EQ(WriteOfStep(a, 8), nullptr);
    a.In([] {
        UI::SuitDialog::Existing()->ButtonOf(Cards::CardSuit::Diamond)->Press();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 8) != nullptr; }, 5));
    const Net::PropertySet& drop = *WriteOfStep(a, 8);
    EXPECT_EQ(StateOf(drop), static_cast<int>(State::DroppedEight));
    EXPECT_EQ(drop.at("dropCard"), Net::Value("3-6"));
    // The hand holds one card each of hearts, spades and diamonds, and the bot's rule would give
    // such a tie to hearts, seen first. Suit 1 therefore comes from the button pressed.
    EXPECT_EQ(drop.at("chosenSuit"), Net::Value(1));
}

TEST_F(CrazyEightsTableTest, AHumanWithNothingToLayDrawsAfterTheBotTimeWithoutATimer) {
    // The five of diamonds does not fit on the two of clubs; the card drawn (five of clubs) does.
    Client& a = ResumeOnTurn({"1-3"}, {"0-0"}, 0, {"0-3", "2-9"});
    const double start = now;
    bool timerSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Sampled at every poll and kept once true, since a timer that ran briefly and stopped
            // would escape a single check at the end.
            timerSeen = timerSeen || TimerRunning(a);
            return WriteOfStep(a, 8) != nullptr;
        },
        5));
    EXPECT_EQ(StateOf(*WriteOfStep(a, 8)), static_cast<int>(State::Taken));
    EXPECT_FALSE(timerSeen);
    // The forced draw comes at a bot's pace: the time from the open table to the write must match
    // BotTime within a tenth of a second.
    EXPECT_NEAR(now - start, a.In([] { return Core::RoomTable::BotTime(); }), 0.1);

    // The turn starts again, now with the timer, as the drawn card fits.
    ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 5));
    EXPECT_EQ(Clickable(a), (Strings{"0-3"}));
}

TEST_F(CrazyEightsTableTest, ARecycledBoardMovesIntoTheDeckWithinAboutTwoSecondsInOrder) {
    // 38 cards under the queen of diamonds, oldest first the two of diamonds, which is drawn
    // and fits: the turn comes back with the timer once every card has landed.
    Strings board = {"1-0"};
    for (int suit : {0, 2, 3})
        for (int rank = 0; rank < 13; ++rank) {
            const std::string card = std::to_string(suit) + "-" + std::to_string(rank);
            // These three are in the players' hands already and must not appear twice. That leaves
            // 36 of the 39 cards of the three suits.
            if (card != "0-1" && card != "3-0" && card != "3-1")
                board.push_back(card);
        }
    board.push_back("1-10");
    // All but the queen on top: 36 cards and the two of diamonds make 37.
    const std::size_t recycled = board.size() - 1;
    Client& a = ResumeOnTurn({"0-1"}, board, 0, {});
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 9) != nullptr; }, 5));
    // The queen alone stays on the board, as the top card is never recycled.
    EXPECT_EQ(a.Props().at("Board"), Net::Value(Strings{"1-10"}));
    const double start = now;
    // The limit is wide on purpose: a slow recycle then fails at the next check, which reports the
    // time it took.
    ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 60));
    EXPECT_LT(now - start, 2.0 + 0.6 + 0.3) << "the recycle and the one card drawn";
    a.In([&] {
        // Every recycled card lies in the deck, in the deck's order.
        const Platform::GameObject& deck = a.game->Deck->Owner();
        // One of the 37 recycled cards has been drawn, so 36 remain.
        ASSERT_EQ(a.game->Deck->Cards.size(), recycled - 1);
        int lastIndex = -1;
        for (const Cards::Card* card : a.game->Deck->Cards) {
            ASSERT_TRUE(card->Owner().IsChildOf(deck)) << card->Owner().Name();
            const int index = card->Owner().GetSiblingIndex();
            // The indices need only rise, not follow one another without gaps, so other children
            // of the deck object do no harm.
            EXPECT_GT(index, lastIndex) << card->Owner().Name() << " out of order";
            lastIndex = index;
        }
    });
}

TEST_F(CrazyEightsTableTest, TheAlternativeActionDrawsOrWithNothingToDrawPasses) {
    using Localization::Action;
    struct Case {
        Strings deck, board;
        State expected;
        Action label;  // what the button says it does
    };
    const Case cases[] = {
        {{"2-9"}, {"0-0"}, State::Taken, Action::Draw},
        {{}, {"0-0", "0-5"}, State::Taken, Action::Draw},  // the board under the top is recycled
        {{}, {"0-0"}, State::Passed, Action::Pass},
    };
    for (const Case& c : cases) {
        // Each case needs a room of its own, so the clients and ears of the case before are
        // dropped first; otherwise its step 8 could be mixed up with the new one.
        clients.clear();
        ears.clear();
        const Strings top = {c.board.back()};
        // The three of clubs fits every top card used here, so the human has a choice and the
        // timer runs. A hand with no fit would draw without waiting for the button.
        Client& a = ResumeOnTurn({"0-1", "1-3"}, c.board, 0, c.deck);
        ASSERT_TRUE(RunUntil([&] { return TimerRunning(a); }, 5));
        a.In([&] {
            Platform::Button* button = a.game->AltActionButton;
            EXPECT_TRUE(button->Owner().ActiveInHierarchy());
            EXPECT_EQ(button->Owner().GetComponentInChildren<Platform::Text>()->GetText(),
                      Localization::ActionLabel::Text(c.label,
                                                      Localization::Translate::Language::English));
            button->Press();
            return 0;
        });
        ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 8) != nullptr; }, 5));
        EXPECT_EQ(StateOf(*WriteOfStep(a, 8)), static_cast<int>(c.expected))
            << c.deck.size() << " in the deck, " << c.board.size() << " on the board";
        EXPECT_FALSE(TimerRunning(a));
    }
}

TEST_F(CrazyEightsTableTest, ABotLaysItsEightAndNamesTheSuitItHoldsMost) {
    struct Case {
        Strings hand;
        std::string top;
        int suit;
    };
    // In both hands the eight is the only card that fits the top, so the bot has to lay it. It
    // must also stand first, because the check below takes the front card as the one laid.
    const Case cases[] = {
        {{"0-6", "2-11"}, "1-3", 0},                 // one club, one heart: the eight's own suit
        {{"3-6", "2-0", "2-2", "0-11"}, "1-10", 2},  // two hearts
    };
    for (const Case& c : cases) {
        clients.clear();
        ears.clear();
        Client& a = AddClient("a", true);
        // Seat 1 is on turn, so the bot moves with no click from the human.
        CreateAndOpen(a, Room(2, {"a"},
                              {{"state", static_cast<int>(State::Play)},
                               {"step", 7},
                               {"current", 1},
                               {"Deck", Strings{"3-9"}},
                               {"Board", Strings{c.top}},
                               {"Hand0", Strings{"3-1"}},
                               {"Hand1", c.hand}}));
        ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 8) != nullptr; }, 5));
        const Net::PropertySet& drop = *WriteOfStep(a, 8);
        EXPECT_EQ(StateOf(drop), static_cast<int>(State::DroppedEight));
        EXPECT_EQ(drop.at("dropCard"), Net::Value(c.hand.front()));
        // The eight still counts as held: one club and one heart tie, and clubs wins as the first
        // seen.
        EXPECT_EQ(drop.at("chosenSuit"), Net::Value(c.suit)) << c.hand.size() << " cards";
    }
}

TEST_F(CrazyEightsTableTest, AGameAgainstBotsEndsWithTheWholeDeckAndOnePointOnEveryClient) {
    Client& a = AddClient("a", false);
    Client& b = AddClient("b", false);
    CreateAndOpen(a, Room(4, {"a", "b"}));
    Join(b);
    // The humans let their turn timers play, and name clubs when the timer lays an eight.
    int endStep = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Client* c : {&a, &b})
                c->In([] {
                    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing(); dialog->IsShown())
                        dialog->ButtonOf(Cards::CardSuit::Club)->Press();
                    return 0;
                });
            // Goes through all writes at each poll, but endStep is set only once, so it stays at
            // the first End.
            for (const auto& write : a.heard)
                if (endStep < 0 && StateOf(write) == static_cast<int>(State::End))
                    endStep = StepOf(write);
            // The write after the end is awaited too, because it holds the cleared table that is
            // checked below.
            return endStep >= 0 && WriteOfStep(a, endStep + 1) != nullptr;
        },
        3000));
    const int winner = a.Props().at("current").AsInt();
    const Net::PropertySet next = *WriteOfStep(a, endStep + 1);
    EXPECT_EQ(StateOf(next), static_cast<int>(State::Start));
    const Strings deck = next.at("Deck").AsStrings();
    EXPECT_EQ(deck.size(), 52u);
    // A set drops duplicates, so 52 in both the list and the set means that no card is missing or
    // doubled.
    EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 52u);
    EXPECT_EQ(next.at("Board"), Net::Value(Strings{}));
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(next.at("Hand" + std::to_string(seat)), Net::Value(Strings{}));

    RunFor(5);
    // Both clients are checked, as each keeps the points on its own table.
    for (Client* c : {&a, &b}) {
        c->In([&] {
            for (Core::Player* p : Core::RoomTable::Players())
                EXPECT_EQ(p->Points, p->Seat == winner ? 1 : 0) << c->name << " seat " << p->Seat;
            return 0;
        });
    }
}

TEST_F(CrazyEightsTableTest, TheNextGameHoldsTheHumansTurnUntilTheAdvertisementIsClosed) {
    Client& a = AddClient("a", true);
    CreateAndOpen(a, Room(2, {"a"}));
    const auto naming = [&] {
        a.In([] {
            if (UI::SuitDialog* dialog = UI::SuitDialog::Existing(); dialog->IsShown())
                dialog->ButtonOf(Cards::CardSuit::Club)->Press();
            return 0;
        });
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            naming();
            return a.game->GamesEnded >= 1;
        },
        3000));
    // Kept for later, when its button is pressed to close the advertisement.
    Platform::GameObject* ad = a.In([] { return Platform::GameObject::Find("Interstitial"); });
    ASSERT_NE(ad, nullptr) << "alone with a bot: the advertisement after the game";

    // The next game is dealt under it; at the human's turn nothing runs out.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Waits for the human's own turn, since only that is held; a bot's moves would still
            // raise the step.
            return a.In([&] { return a.game->InPlay && a.game->CurrentPlayer == Core::RoomTable::Me(); });
        },
        120));
    const auto step = [&] { return a.Props().at("step").AsInt(); };
    const int held = step();
    // Four whole turn times: a timer that was not held would have run out and written a move,
    // raising the step.
    RunFor(4 * a.game->TurnTime);
    EXPECT_EQ(step(), held) << "the human's turn was played under the advertisement";
    // The timer may or may not be running under the advertisement; if it is, it must not have
    // counted down.
    if (TimerRunning(a)) {
        EXPECT_EQ(a.In([&] { return a.game->Timer->TimerText->GetText(); }),
                  std::to_string(a.game->TurnTime))
            << "the timer shows the whole turn time";
    }

    a.In([&] {
        ad->GetComponentInChildren<Platform::Button>()->Press();
        return 0;
    });
    ASSERT_TRUE(RunUntil(
        [&] {
            naming();
            return step() > held;
        },
        a.game->TurnTime + 2.0))
        << "the turn goes on once the advertisement is closed";
}

TEST_F(CrazyEightsTableTest, OnlineTheAdvertisementHoldsTheTableForAtMostItsLimit) {
    // Two humans: the master's client shows no advertisement, the other's does, and the master
    // must not wait on it for more than Rum::AdHoldSeconds.
    Client& a = AddClient("a", false);
    Client& b = AddClient("b", false);
    CreateAndOpen(a, Room(2, {"a", "b"}));
    Join(b);
    const auto naming = [&] {
        for (Client* c : {&a, &b})
            c->In([] {
                if (UI::SuitDialog* dialog = UI::SuitDialog::Existing(); dialog->IsShown())
                    dialog->ButtonOf(Cards::CardSuit::Club)->Press();
                return 0;
            });
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            naming();
            // Asks b's table, because b is the client on which the advertisement is expected.
            return b.game->GamesEnded >= 1;
        },
        3000));
    const auto shown = [](Client& c) {
        return c.In([] { return Platform::GameObject::Find("Interstitial") != nullptr; });
    };
    EXPECT_FALSE(shown(a));
    ASSERT_TRUE(shown(b));
    // The hold must be seen on first, or finding it off later would prove nothing about the limit.
    EXPECT_TRUE(b.In([] { return Core::Rum::AdHoldsTurn(); }));
    // Half a second past the limit, so the result does not hang on the exact moment the hold ends.
    RunFor(Core::Rum::AdHoldSeconds + 0.5);
    EXPECT_TRUE(shown(b)) << "still up: nobody closed it";
    // The advertisement and its hold end separately: the window stays until somebody closes it,
    // while the hold runs out by time.
    EXPECT_FALSE(b.In([] { return Core::Rum::AdHoldsTurn(); }))
        << "but the table no longer waits for it";
}

}  // namespace
