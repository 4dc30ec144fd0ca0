/*
 * Checks the rules of the Maumau card game through the property writes a room hears and what a
 * client then shows. The tests before the last resume a room in a chosen state with hand-picked
 * piles, then read the following writes by step number, so a later write depends on the moves
 * before it. Seat 0 is a client that acts only through the test or a turn's end, and bots fill the
 * other seats. The last test plays whole games among three clients and compares their scenes with
 * the room's properties.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/ui/text.hpp"
#include "extensions/list_extensions.hpp"
#include "games/maumau/states/state.hpp"
#include "localization/action_label.hpp"
#include "system/maumau/maumau_world.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using CardGameWorld::CardCount;
using CardGameWorld::Names;
using CardGameWorld::StateOf;
using CardGameWorld::Strings;
using Games::Maumau::Game;
using Games::Maumau::States::State;
using MaumauWorld::ClientT;

// The resumed room already stands at this step, so Write(a, 1) looks for step 6, the first write
// made after resuming, and cannot match the starting state.
constexpr int kStep = 5;

// The room's properties carry the state as an int, so both the resumed state and the expected
// values go through this cast.
int S(State state) {
    return static_cast<int>(state);
}

class MaumauGameTest : public MaumauWorld::Fixture {
  protected:
    // Client "a" on seat 0, bots elsewhere, resumed at `state` with "step" kStep.
    ClientT& Resume(int players, State state, const Net::PropertySet& game,
                    ClientT::Human human = ClientT::Human::Holds) {
        // The name must be "a": by default Resumed gives seat 0 to the client of that name and
        // leaves the other seats to bots.
        ClientT& a = AddClient("a");
        // Set before the room opens, since Drive clicks for a client whose human is Plays. With
        // the default Holds it returns at once, and whatever happens on seat 0 comes from the test
        // or from the game itself.
        a.human = human;
        CreateAndOpen(a, Resumed(players, S(state), kStep, game));
        return a;
    }

    // The write with "step" kStep + n, after running until it is heard.
    const Net::PropertySet& Write(ClientT& client, int n, double seconds = 20) {
        // Stands in for a write that never came, so that a reference can still be returned. It is
        // static because the reference outlives the call.
        static const Net::PropertySet none;
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and cannot be
        // used in a function that returns one. The limit is in the fixture's simulated seconds.
        EXPECT_TRUE(RunUntil([&] { return WriteOfStep(client, kStep + n) != nullptr; }, seconds))
            << "no write of step " << kStep + n;
        const Net::PropertySet* write = WriteOfStep(client, kStep + n);
        return write ? *write : none;
    }
};

// One row per effect of a laid card: the situation before it and whose turn, direction and count
// of pending sevens follow.
struct EffectCase {
    const char* what;
    int players;
    int seat;
    // Clockwise play goes up in seat numbers and wraps around: with four players seat 3 is
    // followed by seat 0.
    bool clockwise;
    // Suit, dash, rank index: "2-5" is the seven of hearts.
    const char* card;
    int sevens;
    // True leaves the card as the player's whole hand, so that laying it wins before its effect
    // counts.
    bool lastCard;
    // Counted from the player who laid the card. An eight skips one seat: seat 3 counter-clockwise
    // goes past 2 to 1, and with two players the turn returns to seat 0. A nine turns the
    // direction first: seat 2 clockwise then hands over to seat 1.
    int nextSeat;  // -1: the game ends
    bool clockwiseAfter;
    // A seven adds one to the count, so 1 becomes 2. In rows where the game ends, this and
    // clockwiseAfter are not compared, as the test returns before them.
    int sevensAfter;
};

class LaidCardTest : public MaumauGameTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(LaidCardTest, TheCardsEffectChoosesTheNextPlayer) {
    const EffectCase& c = GetParam();
    Net::PropertySet game = {{"current", c.seat},
                             {"clockwise", c.clockwise},
                             {"sevens", c.sevens},
                             {"Deck", Strings{"3-0", "3-1"}},
                             {"Board", Strings{"2-2"}}};
    // The laid card is still in its player's hand, since moving it to the board is part of what
    // the Dropped state does. The spare "0-0" keeps that hand from running empty, and the other
    // seats get a card so that none of them counts as finished.
    for (int seat = 0; seat < c.players; ++seat)
        game["Hand" + std::to_string(seat)] =
            seat == c.seat ? (c.lastCard ? Strings{c.card} : Strings{c.card, "0-0"})
                           : Strings{"1-" + std::to_string(seat)};
    game["dropCard"] = c.card;
    ClientT& a = Resume(c.players, State::Dropped, game);
    const Net::PropertySet& write = Write(a, 1);
    // A pile lists its cards from the bottom up, so the laid card must come last on the board.
    EXPECT_EQ(write.at("Board"), Net::Value(Strings{"2-2", c.card}));
    if (c.nextSeat < 0) {
        EXPECT_EQ(StateOf(write), S(State::End));
        // A finished game names no next player and leaves direction and sevens alone, even when
        // the last card was an eight or a seven.
        EXPECT_FALSE(write.contains("current"));
        EXPECT_FALSE(write.contains("clockwise"));
        EXPECT_FALSE(write.contains("sevens"));
        return;
    }
    EXPECT_EQ(StateOf(write), S(State::Play));
    EXPECT_EQ(write.at("current"), Net::Value(c.nextSeat));
    // Read from the room's properties and not from the write, so the check holds whether or not
    // the write repeats a value that did not change.
    EXPECT_EQ(a.Props().at("clockwise"), Net::Value(c.clockwiseAfter));
    EXPECT_EQ(a.Props().at("sevens"), Net::Value(c.sevensAfter));
    // The properties can be right while the client's own fields lag behind, so the game object is
    // checked as well.
    a.In([&] {
        EXPECT_EQ(a.game->CurrentPlayer->Seat, c.nextSeat);
        EXPECT_EQ(a.game->IsClockwise, c.clockwiseAfter);
        EXPECT_EQ(a.game->SevensDropped, c.sevensAfter);
    });
}

// Ranks: 3 five, 5 seven, 6 eight, 7 nine.
INSTANTIATE_TEST_SUITE_P(
    Cards, LaidCardTest,
    ::testing::Values(
        EffectCase{"plain", 4, 1, true, "2-3", 0, false, 2, true, 0},
        EffectCase{"plain counter-clockwise", 4, 1, false, "2-3", 0, false, 0, false, 0},
        EffectCase{"nine by seat 2", 4, 2, true, "2-7", 0, false, 1, false, 0},
        EffectCase{"nine back to clockwise", 4, 0, false, "2-7", 0, false, 1, true, 0},
        EffectCase{"eight by seat 0", 4, 0, true, "2-6", 0, false, 2, true, 0},
        EffectCase{"eight counter-clockwise", 4, 3, false, "2-6", 0, false, 1, false, 0},
        EffectCase{"two players, eight", 2, 0, true, "2-6", 0, false, 0, true, 0},
        EffectCase{"two players, nine", 2, 0, true, "2-7", 0, false, 1, false, 0},
        EffectCase{"seven", 4, 3, true, "2-5", 0, false, 0, true, 1},
        EffectCase{"seven on a seven", 4, 3, true, "2-5", 1, false, 0, true, 2},
        EffectCase{"last card, an eight", 4, 1, true, "2-6", 0, true, -1, true, 0},
        EffectCase{"last card, a seven", 2, 1, true, "2-5", 1, true, -1, true, 1}),
    [](const auto& info) {
        // Googletest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite. "two players, eight" becomes "two_players__eight", with one
        // underscore for the comma and one for the space.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Seat 1 holds two sevens, "2-5" and "3-5", and must lay the one that comes first in its hand. The
// pending count goes from 1 to 2, which at two cards a seven means four for seat 2.
TEST_F(MaumauGameTest, ABotAnswersSevensWithItsFirstSevenAndTheNextFacesFour) {
    ClientT& a = Resume(4, State::Play,
                        {{"current", 1},
                         {"sevens", 1},
                         {"Deck", Strings{"3-0", "3-1"}},
                         {"Board", Strings{"0-5"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-3", "2-5", "3-5"}},
                         {"Hand2", Strings{"1-1"}},
                         {"Hand3", Strings{"1-2"}}});
    const Net::PropertySet& move = Write(a, 1);
    EXPECT_EQ(StateOf(move), S(State::Dropped));
    EXPECT_EQ(move.at("dropCard"), Net::Value("2-5"));
    const Net::PropertySet& next = Write(a, 2);
    EXPECT_EQ(next.at("sevens"), Net::Value(2));
    EXPECT_EQ(next.at("current"), Net::Value(2));
}

// Piles before and after a penalty for two pending sevens, four cards at two a seven, and the move
// that must follow.
struct PenaltyCase {
    const char* what;
    Strings deck, board, hand;
    // Order matters here: the penalty comes off the back of the deck and is appended to the hand
    // in the order taken. In "too few" the refill puts "2-0" in front of "3-0", so the hand gains
    // "3-0" and then "2-0".
    Strings handAfter, deckAfter, boardAfter;
    int then;  // the state the same player writes next
    // Null when the player passes, in which case no card is compared.
    const char* laid;
};

class PenaltyTest : public MaumauGameTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(PenaltyTest, ABotWithoutASevenTakesTheCardsAndPlaysOnUnderTheOrdinaryRule) {
    const PenaltyCase& c = GetParam();
    ClientT& a = Resume(2, State::Play,
                        {{"current", 1},
                         {"sevens", 2},
                         {"Deck", c.deck},
                         {"Board", c.board},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", c.hand}});
    const Net::PropertySet& move = Write(a, 1);
    // Giving in and taking the cards are two writes: this one only announces it, and the next one
    // moves the cards.
    EXPECT_EQ(StateOf(move), S(State::Surrended));
    const Net::PropertySet& penalty = Write(a, 2);
    EXPECT_EQ(StateOf(penalty), S(State::Play));
    EXPECT_EQ(penalty.at("Hand1"), Net::Value(c.handAfter));
    EXPECT_EQ(a.Props().at("Deck"), Net::Value(c.deckAfter));
    EXPECT_EQ(a.Props().at("Board"), Net::Value(c.boardAfter));
    EXPECT_EQ(penalty.at("taken"), Net::Value(true));
    EXPECT_EQ(penalty.at("sevens"), Net::Value(0));
    // The turn stays with the player who took the cards, so the write must not name a current
    // player.
    EXPECT_FALSE(penalty.contains("current"));
    // Sevens are no longer pending for this player, and there is no second draw.
    const Net::PropertySet& then = Write(a, 3);
    EXPECT_EQ(StateOf(then), c.then);
    // The flag lasts for one turn. It has to be cleared as the player lays or passes, or the next
    // player could not draw.
    EXPECT_EQ(then.at("taken"), Net::Value(false));
    if (c.laid != nullptr) {
        EXPECT_EQ(then.at("dropCard"), Net::Value(c.laid));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decks, PenaltyTest,
    ::testing::Values(
        // Four deck cards for two sevens: the board refills the front, the four old deck
        // cards come from the back; the ten of clubs then fits the seven of clubs.
        PenaltyCase{"exactly four",
                    {"3-0", "3-1", "3-2", "3-3"},
                    {"2-0", "2-1", "0-5"},
                    {"1-3", "0-8"},
                    {"1-3", "0-8", "3-3", "3-2", "3-1", "3-0"},
                    {"2-1", "2-0"},
                    {"0-5"},
                    S(State::Dropped),
                    "0-8"},
        // Fewer than four cards there: all of them, and with nothing fitting a pass.
        PenaltyCase{"too few",
                    {"3-0"},
                    {"2-0", "0-5"},
                    {"1-3"},
                    {"1-3", "3-0", "2-0"},
                    {},
                    {"0-5"},
                    S(State::Passed),
                    nullptr}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// An ordinary draw takes the front of the deck, unlike a penalty, which takes the back. Seat 1
// draws "3-0", the last card, and the board under "0-5" is turned over into the deck, so "2-2",
// which lay right under the top, is now in front.
TEST_F(MaumauGameTest, ADrawThatEmptiesTheDeckRefillsItAndTheCardUnderTheTopComesNext) {
    ClientT& a = Resume(2, State::Taken,
                        {{"current", 1},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0", "2-1", "2-2", "0-5"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-3"}}});
    const Net::PropertySet& taken = Write(a, 1);
    EXPECT_EQ(StateOf(taken), S(State::Play));
    EXPECT_EQ(taken.at("Hand1"), Net::Value(Strings{"1-3", "3-0"}));
    EXPECT_EQ(taken.at("Deck"), Net::Value(Strings{"2-2", "2-1", "2-0"}));
    EXPECT_EQ(taken.at("Board"), Net::Value(Strings{"0-5"}));
    EXPECT_EQ(taken.at("taken"), Net::Value(true));
    // Nothing fits after the draw: the bot passes, it does not draw again.
    const Net::PropertySet& then = Write(a, 2);
    EXPECT_EQ(StateOf(then), S(State::Passed));
    EXPECT_EQ(then.at("taken"), Net::Value(false));
    const Net::PropertySet& passed = Write(a, 3);
    // The pass is announced in one write and the turn handed over in the next, so the new player
    // is looked for one step later.
    EXPECT_EQ(passed.at("current"), Net::Value(0));
    a.In([&] { EXPECT_FALSE(a.game->HasTakenCard); });
}

// Here the refill has to come before the draw: the deck becomes "2-2", "2-1", "2-0" and the front
// card goes to seat 0. A card object moved to the deck for the refill must then end up under the
// hand.
TEST_F(MaumauGameTest, ADrawFromAnEmptyDeckShowsTheDrawnCardInTheHandNotInTheDeck) {
    // The board under its top card refills the deck first; the card drawn comes from it.
    ClientT& a = Resume(2, State::Taken,
                        {{"current", 0},
                         {"Deck", Strings{}},
                         {"Board", Strings{"2-0", "2-1", "2-2", "0-5"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-3"}}},
                        ClientT::Human::Holds);
    const Net::PropertySet& taken = Write(a, 1);
    EXPECT_EQ(taken.at("Hand0"), Net::Value(Strings{"1-0", "2-2"}));
    EXPECT_EQ(taken.at("Deck"), Net::Value(Strings{"2-1", "2-0"}));
    // The properties come first and the scene follows, so the card objects are looked at once the
    // client is back in play.
    RunUntil([&] { return a.In([&] { return a.game->InPlay; }); }, 10);
    a.In([&] {
        Core::Player* me = Core::RoomTable::Me();
        for (const char* name : {"1-0", "2-2"}) {
            const Platform::GameObject* card = Platform::GameObject::Find(name);
            // The assertion leaves just this lambda, which must return void for it to compile. It
            // has to come before the pointer is used below.
            ASSERT_NE(card, nullptr) << name;
            EXPECT_TRUE(card->IsChildOf(me->Hand->Owner())) << name << " is not shown in the hand";
        }
        for (const char* name : {"2-1", "2-0"})
            EXPECT_TRUE(Platform::GameObject::Find(name)->IsChildOf(a.game->Deck->Owner())) << name;
    });
}

// The deck is empty and the board has nothing under its top card, so no refill is possible. "1-3"
// matches "0-2" in neither suit nor rank, which leaves passing, with no draw written in between.
TEST_F(MaumauGameTest, WithNothingToDrawABotPassesAndNoCardIsMadeUp) {
    ClientT& a = Resume(2, State::Play,
                        {{"current", 1},
                         {"Deck", Strings{}},
                         {"Board", Strings{"0-2"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-3"}}});
    const Net::PropertySet& move = Write(a, 1);
    EXPECT_EQ(StateOf(move), S(State::Passed));
    EXPECT_EQ(Write(a, 2).at("current"), Net::Value(0));
    EXPECT_EQ(a.Props().at("Hand1"), Net::Value(Strings{"1-3"}));
}

TEST_F(MaumauGameTest, AHumanFacingSevensWithoutASevenTakesThePenaltyAtOnceAlone) {
    ClientT& a = Resume(2, State::Play,
                        {{"current", 0},
                         {"sevens", 1},
                         {"Deck", Strings{"3-0", "3-1", "3-2"}},
                         {"Board", Strings{"0-5"}},
                         {"Hand0", Strings{"1-3"}},
                         {"Hand1", Strings{"1-0"}}});
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->InPlay; }); }, 10));
    // Taken once the turn is in play, so that loading the room does not count towards the short
    // limit below.
    const double from = now;
    const Net::PropertySet& move = Write(a, 1);
    EXPECT_EQ(StateOf(move), S(State::Surrended));
    // No other client in the room: no pause for anyone to watch.
    EXPECT_LT(now - from, 0.2);
    // One seven costs two cards, taken from the back of the deck: "3-2" first, then "3-1".
    EXPECT_EQ(Write(a, 2).at("Hand0"), Net::Value(Strings{"1-3", "3-2", "3-1"}));
}

TEST_F(MaumauGameTest, AHumanFacingSevensWhoLetsTheTimeRunOutLaysTheLastSeven) {
    ClientT& a = Resume(2, State::Play,
                        {{"current", 0},
                         {"sevens", 1},
                         {"Deck", Strings{"3-0", "3-1", "3-2"}},
                         {"Board", Strings{"0-5"}},
                         {"Hand0", Strings{"1-5", "1-3", "2-5"}},
                         {"Hand1", Strings{"1-0"}}});
    // The alternative button shows that the player has been given a choice. By then the hand's
    // cards have been made clickable or not.
    ASSERT_TRUE(RunUntil(
        [&] { return a.In([&] { return a.game->AltActionButton->Owner().ActiveInHierarchy(); }); },
        10));
    a.In([&] {
        // Only the sevens can be laid.
        for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
            EXPECT_EQ(card->Owner().GetComponent<Cards::Clickable>() != nullptr,
                      card->Owner().Name() != "1-3")
                << card->Owner().Name();
    });
    // Nobody clicks, so this move comes from the turn running out. It lays "2-5", the last seven
    // in the hand, where a bot would have laid its first.
    const Net::PropertySet& move = Write(a, 1, 10);
    EXPECT_EQ(StateOf(move), S(State::Dropped));
    EXPECT_EQ(move.at("dropCard"), Net::Value("2-5"));
    EXPECT_EQ(Write(a, 2).at("sevens"), Net::Value(2));
}

// Ranks: 3 five, 9 jack. The jack of diamonds is the last playable card on the two of hearts;
// the hand holds spades most.
const Net::PropertySet kJackLast = {{"current", 0},
                                    {"Deck", Strings{"0-0"}},
                                    {"Board", Strings{"2-0"}},
                                    {"Hand0", Strings{"2-3", "1-9", "3-3", "3-5"}},
                                    {"Hand1", Strings{"1-0"}}};

TEST_F(MaumauGameTest, ATimeOutOnAJackNamesTheSuitTheBotsRuleNamesWithoutTheDialog) {
    ClientT& a = Resume(2, State::Play, kJackLast, ClientT::Human::Holds);
    // The limit follows the game's own turn time, with two seconds to spare, so it need not change
    // when the turn length does.
    const Net::PropertySet& move = Write(a, 1, a.game->TurnTime + 2.0);
    EXPECT_EQ(StateOf(move), S(State::DroppedJack));
    EXPECT_EQ(move.at("dropCard"), Net::Value("1-9"));
    // Suit 3 is spades, which the hand holds twice, "3-3" and "3-5", against one heart once the
    // jack is gone.
    EXPECT_EQ(move.at("jackSuit"), Net::Value(3));
    EXPECT_FALSE(a.In([] { return UI::SuitDialog::Existing()->IsShown(); }));
}

TEST_F(MaumauGameTest, AJackThePlayerChoseWaitsForItsSuitWithoutALimit) {
    ClientT& a = Resume(2, State::Play, kJackLast, ClientT::Human::Holds);
    // The turn timer must be running before the click, or the long wait below would not show that
    // choosing a jack stops it from ending the turn.
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    a.In([] {
        Platform::GameObject::Find("1-9")->GetComponent<Cards::Clickable>()->OnClickCb();
        return 0;
    });
    EXPECT_TRUE(a.In([] { return UI::SuitDialog::Existing()->IsShown(); }));
    // A whole minute without an answer: the dialog has to hold the move back, and no suit may be
    // picked for the player.
    RunFor(60);
    EXPECT_EQ(WriteOfStep(a, kStep + 1), nullptr) << "written before a suit was named";
    a.In([] {
        UI::SuitDialog::Existing()->ButtonOf(Cards::CardSuit::Heart)->Press();
        return 0;
    });
    const Net::PropertySet& move = Write(a, 1, 5);
    EXPECT_EQ(StateOf(move), S(State::DroppedJack));
    // The pressed suit, hearts, and not spades, which the timeout rule would name for this same
    // hand.
    EXPECT_EQ(move.at("jackSuit"), Net::Value(2));
}

// A situation for seat 0, with the label the button must show and the state its press must write.
struct AltCase {
    const char* what;
    // Holds just what differs between the rows. The test adds the current player and both hands.
    Net::PropertySet game;
    int state;
    Localization::Action label;  // what the button says it does
};

class AltButtonTest : public MaumauGameTest, public ::testing::WithParamInterface<AltCase> {};

TEST_P(AltButtonTest, TheButtonTakesThePenaltyDrawsOrPasses) {
    Net::PropertySet game = GetParam().game;
    game["current"] = 0;
    // Both cards fit the "0-5" on the board, the first by rank and the second by suit, and the
    // first is also a seven. With sevens pending the penalty is therefore not taken on its own,
    // and the button is a real choice in each row.
    game["Hand0"] = Strings{"1-5", "0-3"};
    game["Hand1"] = Strings{"1-0"};
    ClientT& a = Resume(2, State::Play, game);
    ASSERT_TRUE(RunUntil(
        [&] { return a.In([&] { return a.game->AltActionButton->Owner().ActiveInHierarchy(); }); },
        10));
    a.In([&] {
        auto* label = a.game->AltActionButton->Owner().GetComponentInChildren<Platform::Text>();
        EXPECT_EQ(label->GetText(),
                  Localization::ActionLabel::Text(GetParam().label,
                                                  Localization::Translate::Language::English));
        a.game->AltActionButton->Press();
        return 0;
    });
    // The one-second limit ties the write to the press: the move must go out promptly and not wait
    // for the turn to end.
    const Net::PropertySet& move = Write(a, 1, 1);
    EXPECT_EQ(StateOf(move), GetParam().state);
    // The button must vanish with the move, or a second press could act on a turn that is already
    // over.
    a.In([&] { EXPECT_FALSE(a.game->AltActionButton->Owner().ActiveInHierarchy()); });
}

INSTANTIATE_TEST_SUITE_P(
    Turns, AltButtonTest,
    ::testing::Values(
        AltCase{"sevens",
                {{"sevens", 1}, {"Deck", Strings{"3-0", "3-1"}}, {"Board", Strings{"0-5"}}},
                S(State::Surrended),
                Localization::Action::TakePenalty},
        AltCase{"ordinary",
                {{"Deck", Strings{"3-0"}}, {"Board", Strings{"0-5"}}},
                S(State::Taken),
                Localization::Action::Draw},
        AltCase{"after the penalty",
                {{"taken", true}, {"Deck", Strings{"3-0"}}, {"Board", Strings{"0-5"}}},
                S(State::Passed),
                Localization::Action::Pass},
        AltCase{"nothing to draw",
                {{"Deck", Strings{}}, {"Board", Strings{"0-5"}}},
                S(State::Passed),
                Localization::Action::Pass}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// A seed whose shuffled full deck turns up a seven (or, with `seven` false, no seven) after
// any jacks.
int SeedTurningUp(bool seven) {
    // The loop has no upper end and relies on a fitting seed existing. Counting up from 1 makes
    // the result the same on every run.
    for (int seed = 1;; ++seed) {
        // A fresh ordered deck for each seed, because the shuffle works in place. Deck, generator
        // and shuffle must match what the deal does with the room's seed, or the seed found here
        // would turn up another card in the game.
        Strings deck = Games::Maumau::Props::GetSerializedDeck();
        Utils::SubtractiveRandom random(seed);
        Extensions::ListExtensions::Shuffle(deck, random);
        for (const std::string& name : deck) {
            const auto face = Cards::CardName::Parse(name);
            if (face.rank == Cards::CardRank::Jack)
                continue;
            if ((face.rank == Cards::CardRank::Seven) == seven)
                return seed;
            // The first card that is not a jack decides, so a wrong one rules out this seed and
            // the next is tried.
            break;
        }
    }
}

// The parameter says whether the card turned up by the deal is a seven.
class TurnedUpTest : public MaumauGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TurnedUpTest, ATurnedUpSevenIsPendingAndAnEarlierGamesSevensAreNot) {
    const bool seven = GetParam();
    ClientT& a = Resume(2, State::Shuffle,
                        {{"current", 1},
                         {"seed", SeedTurningUp(seven)},
                         {"sevens", 3},
                         {"clockwise", false},
                         {"Deck", Games::Maumau::Props::GetSerializedDeck()}});
    const Net::PropertySet& dealt = Write(a, 1);
    EXPECT_EQ(StateOf(dealt), S(State::Play));
    // Counted afresh from the turned-up card: the 3 left from the earlier game must neither stay
    // nor be added to, so the result is 1 or 0, never 4.
    EXPECT_EQ(dealt.at("sevens"), Net::Value(seven ? 1 : 0));
    const Strings board = dealt.at("Board").AsStrings();
    // Jacks passed over while turning up a card must not stay on the board. The assertion also
    // guards the access to the first element below.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_NE(Cards::CardName::Parse(board[0]).rank, Cards::CardRank::Jack);
    // Every hand holds five; the direction of the game before stays.
    EXPECT_EQ(dealt.at("Hand0").AsStrings().size(), 5u);
    EXPECT_EQ(dealt.at("Hand1").AsStrings().size(), 5u);
    EXPECT_FALSE(dealt.contains("clockwise"));
    a.In([&] { EXPECT_FALSE(a.game->IsClockwise); });
    // The leader, a bot, answers or takes two.
    const int answer = StateOf(Write(a, 2));
    // Whether the leader holds a seven depends on the seed, so both laying one and giving in are
    // right. Without a pending seven, it is enough that some move was written.
    if (seven) {
        EXPECT_TRUE(answer == S(State::Surrended) || answer == S(State::Dropped));
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, TurnedUpTest, ::testing::Bool());

// Seat 2 has won with an empty hand. Collecting goes up through seats 2, 3, 0 and 1 even though
// play runs counter-clockwise, and the cards land behind what is left of the deck.
TEST_F(MaumauGameTest, TheEndKeepsTheDirectionAndTheWinnerScoresOnce) {
    ClientT& a = Resume(4, State::End,
                        {{"current", 2},
                         {"clockwise", false},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0", "2-1"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}},
                         {"Hand2", Strings{}},
                         {"Hand3", Strings{"1-3", "1-4"}}});
    const Net::PropertySet& end = Write(a, 1);
    EXPECT_EQ(StateOf(end), S(State::Start));
    EXPECT_EQ(end.at("player2-Points"), Net::Value(21));
    // Losers' points are not written, so a change to theirs cannot slip in with the winner's.
    EXPECT_FALSE(end.contains("player0-Points"));
    EXPECT_FALSE(end.contains("clockwise"));
    // Hands from the winner round to the right, then the board from its top.
    EXPECT_EQ(end.at("Deck"), Net::Value(Strings{"3-0", "1-3", "1-4", "1-0", "1-1", "2-1", "2-0"}));
    EXPECT_EQ(a.Props().at("clockwise"), Net::Value(false));
}

// Several clients, bots and scripted humans, a network with latency: whole games with every
// card in exactly one pile after every write and every client showing the room.
TEST_F(MaumauGameTest, GamesWithSeveralClientsAndLatencyStayInStep) {
    ClientT& a = AddClient("a");
    ClientT& b = AddClient("b");
    ClientT& c = AddClient("c");
    StartRoom({&a, &b, &c}, 4);
    auto everyCardOnce = [&] {
        for (auto& client : clients) {
            const auto count = CardCount(client->Props(), 4);
            // Both checks are needed: 52 different names rule out a lost card, and the count of
            // one below rules out a card lying in two piles.
            if (count.size() != 52u)
                return false;
            for (const auto& [card, n] : count)
                if (n != 1)
                    return false;
        }
        return true;
    };
    auto ended = [&] {
        // A starting value above any count the test can reach, so that the minimum is the client
        // furthest behind. Latency lets clients finish the same game at different times.
        int least = 1 << 20;
        for (auto& client : clients)
            least = std::min(least, client->In([&] { return client->game->GamesEnded; }));
        return least;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition doubles as the check and is evaluated each time the wait polls.
            // Stopping on a failure spares the rest of the long run and a flood of repeated
            // messages.
            EXPECT_TRUE(everyCardOnce()) << "at " << now;
            return ended() >= 3 || ::testing::Test::HasFailure();
        },
        3000));
    // The wait also ends with true after a failure, so this tells the two apart before the results
    // are used.
    ASSERT_FALSE(HasFailure());
    // The room's points: one a game, the same on every client.
    int points = 0;
    for (int seat = 0; seat < 4; ++seat)
        points += a.Props().at(Core::Player::PropPoints(seat)).AsInt();
    // At least three, since the loop waits for the slowest client and another may be further on.
    EXPECT_GE(points, 3);
    // Once settled in a turn, every client's piles and fields are the room's.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& client : clients)
                if (!client->In([&] {
                        // An empty queue means that no state already heard is still waiting to be
                        // played, so the scene is not behind its own properties.
                        return client->game->InPlay && client->game->BufferedStatesQueue.empty();
                    }))
                    return false;
            // Equal steps mean that all three have heard the same last write. Without this,
            // latency could set one client's turn against another's.
            return a.Props().at("step") == b.Props().at("step") &&
                   b.Props().at("step") == c.Props().at("step");
        },
        60));
    for (auto& client : clients) {
        client->In([&] {
            Game& game = *client->game;
            // Names are compared in order, so a pile with the right cards in the wrong order fails
            // too.
            EXPECT_EQ(Net::Value(Names(game.Deck)), client->Props().at("Deck")) << client->name;
            EXPECT_EQ(Net::Value(Names(game.Board)), client->Props().at("Board")) << client->name;
            for (Core::Player* p : Core::RoomTable::Players()) {
                const std::string key = "Hand" + std::to_string(p->Seat);
                EXPECT_EQ(Net::Value(Names(p->Hand)), client->Props().at(key)) << client->name;
                EXPECT_EQ(p->Points, client->Props().at(Core::Player::PropPoints(p->Seat)));
            }
            EXPECT_EQ(Net::Value(game.IsClockwise), client->Props().at("clockwise"));
            EXPECT_EQ(Net::Value(game.SevensDropped), client->Props().at("sevens"));
            EXPECT_EQ(Net::Value(game.HasTakenCard), client->Props().at("taken"));
            // Reading the current player's seat relies on the wait above, which let every client
            // get into a turn first.
            EXPECT_EQ(Net::Value(game.CurrentPlayer->Seat), client->Props().at("current"));
        });
    }
}

}  // namespace
