#include <gtest/gtest.h>

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log_sink.hpp"
#include "engine/ui/text.hpp"
#include "games/remi/game.hpp"
#include "games/remi/props.hpp"
#include "games/remi/states/state.hpp"
#include "system/maumau/card_game_world.hpp"
#include "ui/timer.hpp"

namespace {

using CardGameWorld::CardCount;
using CardGameWorld::Names;
using CardGameWorld::StateOf;
using CardGameWorld::Strings;
using Games::Remi::Game;
using Games::Remi::States::State;
using ClientT = CardGameWorld::Client<Game>;

constexpr int kStep = 5;

int S(State state) {
    return static_cast<int>(state);
}

class RemiGameTest : public CardGameWorld::Fixture<Game> {
  protected:
    Game* AddGame(App::RoomScene& scene) override {
        return scene.AddGame<Game>(Core::GameName::Rem, "RemTable");
    }
    Net::PropertySet InitialProps() override { return Games::Remi::Props::Get(); }
    Core::GameName Name() override { return Core::GameName::Rem; }

    ClientT& Resume(int players, State state, const Net::PropertySet& game) {
        ClientT& a = AddClient("a");
        a.human = ClientT::Human::Holds;
        CreateAndOpen(a, Resumed(players, S(state), kStep, game));
        return a;
    }

    const Net::PropertySet& Write(ClientT& client, int n, double seconds = 20) {
        static const Net::PropertySet none;
        EXPECT_TRUE(RunUntil([&] { return WriteOfStep(client, kStep + n) != nullptr; }, seconds))
            << "no write of step " << kStep + n;
        const Net::PropertySet* write = WriteOfStep(client, kStep + n);
        return write ? *write : none;
    }
};

class DealTest : public RemiGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(DealTest, TheLeaderHoldsOneCardMoreAndTheBoardOne) {
    const int players = GetParam();
    ClientT& a = AddClient("a");
    a.human = ClientT::Human::Holds;
    StartRoom({&a}, players);
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::any_of(a.heard.begin(), a.heard.end(),
                               [](const auto& w) { return StateOf(w) == S(State::Take); });
        },
        20));
    const Net::PropertySet& props = a.Props();
    const size_t dealt = players == 2 ? 10 : 7;
    EXPECT_EQ(props.at("Hand0").AsStrings().size(), dealt + 1);
    for (int seat = 1; seat < players; ++seat)
        EXPECT_EQ(props.at("Hand" + std::to_string(seat)).AsStrings().size(), dealt);
    EXPECT_EQ(props.at("Board").AsStrings().size(), 1u);
    EXPECT_EQ(props.at("Deck").AsStrings().size(), players == 2 ? 30u : 22u);
    EXPECT_EQ(CardCount(props, players).size(), 52u);
}

INSTANTIATE_TEST_SUITE_P(Players, DealTest, ::testing::Values(2, 4));

TEST_F(RemiGameTest, ATakeThatEmptiesTheDeckRefillsItFromTheBoardUnderItsTop) {
    ClientT& a = Resume(4, State::Took,
                        {{"current", 1},
                         {"dropCard", "3-0"},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0", "2-1", "2-2"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}},
                         {"Hand2", Strings{"1-2"}},
                         {"Hand3", Strings{"1-3"}}});
    const Net::PropertySet& took = Write(a, 1);
    EXPECT_EQ(StateOf(took), S(State::Play));
    EXPECT_EQ(took.at("Hand1"), Net::Value(Strings{"1-1", "3-0"}));
    EXPECT_EQ(took.at("Deck"), Net::Value(Strings{"2-0", "2-1"}));
    EXPECT_EQ(took.at("Board"), Net::Value(Strings{"2-2"}));
    EXPECT_EQ(took.at(Game::PropBoardCard), Net::Value(""));
    // The same player plays on: the bot discards its higher card (a three over a two), then
    // the turn passes.
    const Net::PropertySet& play = Write(a, 2);
    EXPECT_EQ(StateOf(play), S(State::Played));
    EXPECT_EQ(play.at(Game::PropMeld), Net::Value(-1));
    EXPECT_EQ(play.at(Game::PropPlayCards), Net::Value(Strings{"1-1"}));
    const Net::PropertySet& played = Write(a, 3);
    EXPECT_EQ(StateOf(played), S(State::Take));
    EXPECT_EQ(played.at("Board"), Net::Value(Strings{"2-2", "1-1"}));
    EXPECT_EQ(played.at("current"), Net::Value(2));
    // The bot on seat 2 takes the deck's top card at once.
    const Net::PropertySet& next = Write(a, 4);
    EXPECT_EQ(StateOf(next), S(State::Took));
    EXPECT_EQ(next.at("dropCard"), Net::Value("2-1"));
    // The discard ended seat 1's turn: its box no longer says it is on turn.
    a.In([&] {
        for (Core::Player* p : Core::RoomTable::Players())
            if (p->Seat == 1 && p->TurnMarker != nullptr) {
                EXPECT_FALSE(p->TurnMarker->ActiveSelf()) << "seat 1 still marked on turn";
            }
    });
}

// Once the board has refilled the deck its last time, the deck stays empty and the discard that
// ends the turn ends the game: the lowest hand wins, here a tie of twos that goes to seat 0, the
// first from the seat after the discarder's on.
TEST_F(RemiGameTest, WhenTheDeckRunsOutForGoodTheLowestHandWins) {
    ClientT& a = Resume(4, State::Took,
                        {{"current", 1},
                         {"dropCard", "3-0"},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0", "2-1", "2-2"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}},
                         {"Hand2", Strings{"1-9"}},
                         {"Hand3", Strings{"1-10"}},
                         {Game::PropRefills, Games::Remi::Melds::kRefills}});
    const Net::PropertySet& took = Write(a, 1);
    EXPECT_EQ(StateOf(took), S(State::Play));
    EXPECT_EQ(took.at("Deck"), Net::Value(Strings{}));
    EXPECT_FALSE(took.contains(Game::PropRefills));
    EXPECT_EQ(a.Props().at("Board"), Net::Value(Strings{"2-0", "2-1", "2-2"}));
    const Net::PropertySet& play = Write(a, 2);
    EXPECT_EQ(play.at(Game::PropPlayCards), Net::Value(Strings{"1-1"}));
    const Net::PropertySet& played = Write(a, 3);
    EXPECT_EQ(StateOf(played), S(State::End));
    EXPECT_EQ(played.at("current"), Net::Value(0));
    const Net::PropertySet& end = Write(a, 4);
    EXPECT_EQ(StateOf(end), S(State::Start));
    EXPECT_EQ(end.at(Game::PropRefills), Net::Value(0));
    EXPECT_TRUE(end.contains("player0-Points"));
    EXPECT_FALSE(end.contains("player1-Points"));
}

struct HumanCase {
    const char* what;
    Strings deck, board;
    bool button;  // press the alternative button instead of waiting for the time-out
    const char* taken;
};

class HumanTakeTest : public RemiGameTest, public ::testing::WithParamInterface<HumanCase> {};

TEST_P(HumanTakeTest, TheButtonAndTheTimeOutTakeTheDecksLastCard) {
    const HumanCase& c = GetParam();
    ClientT& a = Resume(2, State::Take,
                        {{"current", 0},
                         {"Deck", c.deck},
                         {"Board", c.board},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}}});
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    a.In([&] {
        // Exactly the deck's last and the board's last card can be taken.
        for (const Cards::CardStack* pile : {a.game->Deck, a.game->Board})
            for (size_t i = 0; i < pile->Cards.size(); ++i)
                EXPECT_EQ(pile->Cards[i]->Owner().GetComponent<Cards::Clickable>() != nullptr,
                          i + 1 == pile->Cards.size());
        // The button says where it takes from.
        EXPECT_EQ(
            a.game->AltActionButton->Owner().GetComponentInChildren<Platform::Text>()->GetText(),
            c.deck.empty() ? "Take from the table" : "Take from the deck");
        if (c.button)
            a.game->AltActionButton->Press();
        return 0;
    });
    const Net::PropertySet& move = Write(a, 1, 10);
    EXPECT_EQ(StateOf(move), S(State::Took));
    EXPECT_EQ(move.at("dropCard"), Net::Value(c.taken));
    const Net::PropertySet& took = Write(a, 2);
    EXPECT_EQ(took.at("Hand0"), Net::Value(Strings{"1-0", c.taken}));
    EXPECT_EQ(StateOf(took), S(State::Play));
}

INSTANTIATE_TEST_SUITE_P(
    Piles, HumanTakeTest,
    ::testing::Values(HumanCase{"time_out", {"0-1", "0-2"}, {"1-2"}, false, "0-2"},
                      HumanCase{"button", {"0-1", "0-2"}, {"1-2"}, true, "0-2"},
                      HumanCase{"empty_deck_time_out", {}, {"1-2", "1-3"}, false, "1-3"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RemiGameTest, WithNothingToTakeTheTurnPassesAndNoCardMoves) {
    ClientT& a = Resume(2, State::Take,
                        {{"current", 1},
                         {"Deck", Strings{}},
                         {"Board", Strings{}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}}});
    const Net::PropertySet& move = Write(a, 1);
    EXPECT_EQ(StateOf(move), S(State::Took));
    EXPECT_EQ(move.at("dropCard"), Net::Value(""));
    const Net::PropertySet& took = Write(a, 2);
    EXPECT_EQ(StateOf(took), S(State::Play));
    EXPECT_FALSE(took.contains("Hand1"));
    // Its only card discarded, the bot has gone out.
    const Net::PropertySet& played = Write(a, 4);
    EXPECT_EQ(played.at("Hand1"), Net::Value(Strings{}));
    EXPECT_EQ(StateOf(played), S(State::End));
}

TEST_F(RemiGameTest, TheEndGathersTheCardsAndTheOnTurnPlayerScores) {
    ClientT& a = Resume(2, State::End,
                        {{"current", 1},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0", "2-1"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1", "1-2"}}});
    const Net::PropertySet& end = Write(a, 1);
    EXPECT_EQ(StateOf(end), S(State::Start));
    EXPECT_EQ(end.at("player1-Points"), Net::Value(11));
    EXPECT_EQ(end.at("Deck"), Net::Value(Strings{"3-0", "1-1", "1-2", "1-0", "2-1", "2-0"}));
    // The next game is dealt from these six cards, the same player first.
    ASSERT_TRUE(RunUntil([&] { return StateOf(a.Props()) == S(State::Take); }, 20));
    EXPECT_EQ(a.Props().at("Hand1").AsStrings().size(), 6u);
    EXPECT_EQ(a.Props().at("current"), Net::Value(1));
}

struct TimeOutCase {
    const char* what;
    const char* boardCard;
    const char* discarded;
};

class HumanTimeOutTest : public RemiGameTest, public ::testing::WithParamInterface<TimeOutCase> {};

// The turn timer ends the turn with the card just taken, or when it came from the board (and may
// not go back) with the hand's last other card.
TEST_P(HumanTimeOutTest, DiscardsTheCardJustTaken) {
    const TimeOutCase& c = GetParam();
    ClientT& a = Resume(2, State::Play,
                        {{"current", 0},
                         {"Deck", Strings{"0-1"}},
                         {"Board", Strings{"1-7"}},
                         {"Hand0", Strings{"1-0", "2-4", "3-9"}},
                         {"Hand1", Strings{"1-1"}},
                         {"dropCard", "3-9"},
                         {Game::PropBoardCard, c.boardCard}});
    const Net::PropertySet& play = Write(a, 1, 15);
    EXPECT_EQ(StateOf(play), S(State::Played));
    EXPECT_EQ(play.at(Game::PropMeld), Net::Value(-1));
    EXPECT_EQ(play.at(Game::PropPlayCards), Net::Value(Strings{c.discarded}));
}

INSTANTIATE_TEST_SUITE_P(Taken, HumanTimeOutTest,
                         ::testing::Values(TimeOutCase{"from_the_deck", "", "3-9"},
                                           TimeOutCase{"from_the_board", "3-9", "2-4"}),
                         [](const auto& info) { return std::string(info.param.what); });

// One timer runs through the whole turn: time used before the take and between plays is gone
// when the play goes on, and a time-out during the take discards the card it took at once.
TEST_F(RemiGameTest, TheTurnTimerRunsOnFromTheTakeThroughThePlays) {
    ClientT& a = Resume(2, State::Take,
                        {{"current", 0},
                         {"Deck", Strings{"0-1", "3-9"}},
                         {"Board", Strings{"1-7"}},
                         {"Hand0", Strings{"2-3", "2-4", "2-5", "0-9"}},
                         {"Hand1", Strings{"1-1"}}});
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    const double turnTime = a.In([&] { return a.game->TurnTime; });
    // The cards' moves between the states do not count against the player.
    const double moves = 5 * a.In([] { return Core::RoomTable::CardTime(); }) + 0.5;
    const double started = now;
    RunFor(turnTime / 2);
    a.In([&] {
        a.game->AltActionButton->Press();  // the deck's top card, the nine of spades
        return 0;
    });
    ASSERT_EQ(Write(a, 2).at("Hand0"), Net::Value(Strings{"2-3", "2-4", "2-5", "0-9", "3-9"}));
    // A meld leaves the player on turn with the rest of the time.
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    a.In([&] {
        EXPECT_GE(a.game->Timer->Elapsed(), turnTime / 2 - 0.1);
        for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
            if (card->Owner().Name().rfind("2-", 0) == 0)
                card->Owner().GetComponent<Cards::Clickable>()->OnClickCb();
        a.game->AltActionButton->Press();
        return 0;
    });
    EXPECT_EQ(Write(a, 4).at("Meld0"), Net::Value(Strings{"2-3", "2-4", "2-5"}));
    const Net::PropertySet& discard = Write(a, 5, turnTime);
    EXPECT_EQ(discard.at(Game::PropPlayCards), Net::Value(Strings{"3-9"}));
    // The take, the meld and the discard within one turn's time (and a card's moves).
    EXPECT_LT(now - started, turnTime + moves);

    // The next turn of seat 0 lets the take time out: the card it takes goes at once.
    ASSERT_TRUE(RunUntil([&] { return a.Props().at("current") == Net::Value(0); }, 30));
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    const int takeStep = a.Props().at("step").AsInt();
    const Net::PropertySet& taken = Write(a, takeStep - kStep + 1, turnTime + 1);
    ASSERT_EQ(StateOf(taken), S(State::Took));
    const double tookAt = now;
    const Net::PropertySet& timedOut = Write(a, takeStep - kStep + 3, turnTime);
    EXPECT_EQ(timedOut.at(Game::PropPlayCards),
              Net::Value(Strings{taken.at("dropCard").AsString()}));
    EXPECT_LT(now - tookAt, moves);
}

// Clicks select and raise hand cards; the button lays down a valid selection and refuses an
// invalid one without a write.
TEST_F(RemiGameTest, TheMeldButtonLaysDownTheSelection) {
    ClientT& a = Resume(2, State::Play,
                        {{"current", 0},
                         {"Deck", Strings{"0-1"}},
                         {"Board", Strings{"1-7"}},
                         {"Hand0", Strings{"2-3", "2-4", "0-9", "2-5", "3-9"}},
                         {"Hand1", Strings{"1-1"}},
                         {"dropCard", "3-9"},
                         {Game::PropBoardCard, ""}});
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 10));
    auto click = [&](const std::string& name) {
        a.In([&] {
            for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
                if (card->Owner().Name() == name)
                    card->Owner().GetComponent<Cards::Clickable>()->OnClickCb();
            return 0;
        });
    };
    auto y = [&](const std::string& name) {
        return a.In([&] {
            for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
                if (card->Owner().Name() == name)
                    return card->Owner().Transform().AnchoredPosition().y;
            return 0.0f;
        });
    };
    const float down = y("2-3");
    click("2-3");
    click("0-9");
    EXPECT_GT(y("2-3"), down);
    a.In([&] {
        a.game->AltActionButton->Press();
        return 0;
    });
    RunFor(1);
    EXPECT_EQ(WriteOfStep(a, kStep + 1), nullptr);  // three and jack: no meld
    click("0-9");                                   // unselected again
    click("2-4");
    click("2-5");
    a.In([&] {
        a.game->AltActionButton->Press();
        return 0;
    });
    const Net::PropertySet& play = Write(a, 1, 5);
    EXPECT_EQ(StateOf(play), S(State::Played));
    EXPECT_EQ(play.at(Game::PropMeld), Net::Value(0));
    EXPECT_EQ(play.at(Game::PropPlayCards), Net::Value(Strings{"2-3", "2-4", "2-5"}));
    const Net::PropertySet& played = Write(a, 2);
    EXPECT_EQ(played.at("Meld0"), Net::Value(Strings{"2-3", "2-4", "2-5"}));
    EXPECT_EQ(played.at("Hand0"), Net::Value(Strings{"0-9", "3-9"}));
    EXPECT_EQ(StateOf(played), S(State::Play));
}

// A Played write the hand does not allow (a card it does not hold, a meld that is none, the
// card just taken from the board discarded) changes nothing: the player plays on.
struct BadPlay {
    const char* what;
    int meld;
    Strings cards;
};

class RefusedPlayTest : public RemiGameTest, public ::testing::WithParamInterface<BadPlay> {};

TEST_P(RefusedPlayTest, ChangesNothing) {
    const BadPlay& c = GetParam();
    ClientT& a = Resume(2, State::Played,
                        {{"current", 1},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1", "1-2", "0-3", "2-9"}},
                         {"Meld0", Strings{"0-4", "0-5", "0-6"}},
                         {Game::PropBoardCard, "2-9"},
                         {Game::PropMeld, c.meld},
                         {Game::PropPlayCards, c.cards}});
    const Net::PropertySet& played = Write(a, 1);
    EXPECT_EQ(StateOf(played), S(State::Play));
    EXPECT_FALSE(played.contains("Hand1"));
    EXPECT_EQ(a.Props().at("Hand1"), Net::Value(Strings{"1-1", "1-2", "0-3", "2-9"}));
    EXPECT_EQ(a.Props().at("Meld0"), Net::Value(Strings{"0-4", "0-5", "0-6"}));
}

INSTANTIATE_TEST_SUITE_P(Plays, RefusedPlayTest,
                         ::testing::Values(BadPlay{"not_held", -1, {"3-3"}},
                                           BadPlay{"taken_from_the_board", -1, {"2-9"}},
                                           BadPlay{"no_meld", 1, {"1-1", "1-2", "0-3"}},
                                           BadPlay{"does_not_fit", 0, {"1-2"}},
                                           BadPlay{"no_such_meld", 3, {"0-3"}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Several clients and latency: whole games are played, with every card in exactly one pile
// (melds included) at every moment on every client.
TEST_F(RemiGameTest, WholeGamesWithSeveralClientsAndLatencyStayInStep) {
    ClientT& a = AddClient("a");
    ClientT& b = AddClient("b");
    ClientT& c = AddClient("c");
    StartRoom({&a, &b, &c}, 4);
    auto everyCardOnce = [&] {
        for (auto& client : clients) {
            auto count = CardCount(client->Props(), 4);
            for (int m = 0; m < Game::kMaxMelds; ++m) {
                auto it = client->Props().find(Game::MeldKey(m));
                if (it != client->Props().end() && it->second.Kind() == Net::ValueKind::StringArray)
                    for (const std::string& card : it->second.AsStrings())
                        ++count[card];
            }
            if (count.size() != 52u)
                return false;
            for (const auto& [card, n] : count)
                if (n != 1)
                    return false;
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_TRUE(everyCardOnce()) << "at " << now;
            return a.In([&] { return a.game->GamesEnded; }) >= 2 || HasFailure();
        },
        3000));
    ASSERT_FALSE(HasFailure());
    // Settled in one step, every client shows the room: hands, melds and the seat on turn. The
    // humans now leave their turns to the timer: clicking in the first frame they may, with bots
    // that take and play at once, they never leave a moment at which every client waits.
    for (ClientT* human : {&a, &b, &c})
        human->human = ClientT::Human::Holds;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& client : clients)
                if (!client->In([&] {
                        return client->game->InPlay && client->game->BufferedStatesQueue.empty();
                    }))
                    return false;
            return a.Props().at("step") == b.Props().at("step") &&
                   b.Props().at("step") == c.Props().at("step");
        },
        60))
        <<
        [&] {
            std::string t;
            for (auto& client : clients)
                t += client->In([&] {
                    return client->name + ": waiting " + std::to_string(client->game->InPlay) +
                           ", queued " + std::to_string(client->game->BufferedStatesQueue.size()) +
                           ", step " + std::to_string(client->Props().at("step").AsInt()) + "\n";
                });
            return t;
        }();
    for (auto& client : clients) {
        client->In([&] {
            for (Core::Player* p : Core::RoomTable::Players())
                EXPECT_EQ(Net::Value(Names(p->Hand)),
                          client->Props().at("Hand" + std::to_string(p->Seat)))
                    << client->name;
            for (int m = 0; m < client->game->MeldCount(); ++m)
                EXPECT_EQ(Net::Value(Names(client->game->Melds[static_cast<std::size_t>(m)])),
                          client->Props().at(Game::MeldKey(m)))
                    << client->name;
            EXPECT_EQ(Net::Value(client->game->CurrentPlayer->Seat), client->Props().at("current"));
        });
    }
    // The room's points: one a game.
    int points = 0;
    for (int seat = 0; seat < 4; ++seat)
        points += a.Props().at(Core::Player::PropPoints(seat)).AsInt();
    EXPECT_GE(points, 2);
}

}  // namespace
