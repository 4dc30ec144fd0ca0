/*
 * Plays the card game in simulated rooms and judges it mainly by the property writes that clients
 * hear. A test either resumes a room from hand-made properties, so that a chosen move or scoring
 * comes next, or lets bots and scripted humans play whole games. A write that names a state also
 * carries a step one higher than the last, and tests pick writes by either. Cards are named
 * suit-rank with ranks counted from the two, so "0-5" is the seven of clubs and "1-12" an ace.
 * Even seats share the first pile, odd seats the second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "games/tablanet/states/state.hpp"
#include "system/tablanet/tablanet_world.hpp"
#include "ui/dialogs/alert_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/popup.hpp"

namespace {

using Games::Tablanet::Game;
using Games::Tablanet::States::State;
using TablanetWorld::ClickOf;
using TablanetWorld::Client;
using TablanetWorld::Names;
using Strings = Net::Value::Strings;

// The tint of a board card that isn't selected; the yellow below marks a selected one.
constexpr Platform::Color kWhite{1, 1, 1, 1};
constexpr Platform::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// Gives -1 for a write without a state, so callers can compare the result without looking for the
// key first.
int StateOf(const Net::PropertySet& write) {
    auto it = write.find("state");
    return it == write.end() ? -1 : it->second.AsInt();
}

// The writes a client heard that announce `state`.
std::vector<Net::PropertySet> Announcing(const Client& client, State state) {
    // Matches are copied in the order they were heard: front() is the earliest announcement and
    // back() the latest.
    std::vector<Net::PropertySet> found;
    for (const auto& write : client.heard)
        if (StateOf(write) == static_cast<int>(state))
            found.push_back(write);
    return found;
}

// The whole deck by name, used to give one team everything there is to score.
Strings FullDeck() {
    return Games::Tablanet::Props::GetSerializedDeck();
}

// Compares the name of the card's object, which is the same text the properties use. The result is
// null when the card isn't in the stack, and the click helpers below don't test for that, so their
// names must be present.
Cards::Card* Named(const Cards::CardStack* stack, const std::string& name) {
    for (Cards::Card* card : stack->Cards)
        if (card->Owner().Name() == name)
            return card;
    return nullptr;
}

class TablanetGameTest : public TablanetWorld::Fixture {
  protected:
    // A room resumed in the middle of a game: seat 0 is client "a", the other seats bots.
    Net::RoomOptions Resumed(int size, State state, int step, const Net::PropertySet& game) {
        Net::RoomOptions options = Options(size);
        // The caller's entries replace the defaults from Options. State and step are set
        // afterwards, so the arguments win over entries of the same name in `game`.
        for (const auto& [key, value] : game)
            options.properties[key] = value;
        options.properties["state"] = static_cast<int>(state);
        options.properties["step"] = step;
        for (int seat = 0; seat < size; ++seat) {
            options.properties[Core::Player::PropId(seat)] = seat == 0 ? "a" : "-1";
            options.properties[Core::Player::PropName(seat)] = "p" + std::to_string(seat);
            // Different starting points for each seat show whether a score was added to the old
            // total and to the right player: seat 1 starts at 10 and must have 17 after winning 7.
            options.properties[Core::Player::PropPoints(seat)] = 10 * seat;
        }
        return options;
    }

    // The first write after `step` (the write that carries step + 1).
    static const Net::PropertySet* WriteOfStep(const Client& client, int step) {
        // Compares the step in the write itself, so a room resumed at step 7 has its first move
        // under 8. Writes without a state are passed over. The result points into client.heard and
        // is null until that step has been heard, which is what the RunUntil conditions wait on.
        for (const auto& write : client.heard) {
            auto it = write.find("step");
            if (it != write.end() && it->second.AsInt() == step && write.contains("state"))
                return &write;
        }
        return nullptr;
    }
};

// Three writes follow from step 7: step 8 announces the capture, step 9 moves the cards and
// announces End because no cards are left to play, and step 10 adds the points and announces
// Start.
TEST_F(TablanetGameTest, TheLastCaptureOfTheGameThatSweepsTheBoardCountsATabla) {
    Client& a = AddClient("a");
    // The bot on seat 1 holds the seven of clubs, the board a single seven: its capture is the
    // last move of the game and leaves the board empty.
    CreateAndOpen(a, Resumed(2, State::Play, 7,
                             {{"current", 1},
                              {"first", 0},
                              {"last", 0},
                              {"tablesFirst", 0},
                              {"tablesSecond", 2},
                              {"Deck", Strings{}},
                              {"Hand0", Strings{}},
                              {"Hand1", Strings{"0-5"}},
                              {"Board", Strings{"1-5"}},
                              {"Pile0", Strings{"1-8"}},
                              {"Pile1", Strings{"0-0"}}}));
    // Step 10 is the last of the three, so once it is here the writes of steps 8 and 9 can be
    // dereferenced too.
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 10) != nullptr; }, 20));

    const Net::PropertySet& capture = *WriteOfStep(a, 8);
    EXPECT_EQ(StateOf(capture), static_cast<int>(State::Taken));
    const Net::PropertySet& taken = *WriteOfStep(a, 9);
    EXPECT_EQ(StateOf(taken), static_cast<int>(State::End));
    // The resumed count of 2 becomes 3. The other team's count doesn't change and is therefore not
    // in the write.
    EXPECT_EQ(taken.at("tablesSecond"), Net::Value(3));
    EXPECT_FALSE(taken.contains("tablesFirst"));
    EXPECT_EQ(taken.at("last"), Net::Value(1));
    // New cards go behind the old ones, the hand card before the card it captured.
    EXPECT_EQ(taken.at("Pile1"), Net::Value(Strings{"0-0", "0-5", "1-5"}));

    // Seat 1: the two of clubs 1, most cards 3, three tablas; seat 0: the ten of diamonds 2.
    const Net::PropertySet& end = *WriteOfStep(a, 10);
    EXPECT_EQ(StateOf(end), static_cast<int>(State::Start));
    // The tabla counts return to zero in the same write that turns them into points, so they can't
    // be scored again in the next game.
    EXPECT_EQ(end.at("tablesFirst"), Net::Value(0));
    EXPECT_EQ(end.at("tablesSecond"), Net::Value(0));
    EXPECT_EQ(end.at("player0-Points"), Net::Value(0 + 2));
    EXPECT_EQ(end.at("player1-Points"), Net::Value(10 + 7));
    EXPECT_EQ(end.at("Pile0"), Net::Value(Strings{}));
    EXPECT_EQ(end.at("Pile1"), Net::Value(Strings{}));
    // The piles held one and three cards, and those four are what goes back into the deck. A
    // resumed room doesn't need all 52.
    EXPECT_EQ(end.at("Deck").AsStrings().size(), 4u);

    // The labels show the scores, then the winners are shown; every seat has its points.
    ASSERT_TRUE(RunUntil(
        [&] { return a.In([&] { return a.game->SecondPile->Text->GetText(); }) == "7"; }, 2));
    // The labels show what this game brought, 2 and 7, whereas Points below is the running total,
    // 10 + 7 = 17 for seat 1.
    a.In([&] { EXPECT_EQ(a.game->FirstPile->Text->GetText(), "2"); });
    ASSERT_TRUE(RunUntil(
        [&] { return a.In([&] { return a.game->SecondPile->Text->GetText(); }).empty(); }, 3));
    RunFor(0.5);
    a.In([&] {
        EXPECT_EQ(a.game->FirstPile->Text->GetText(), "");
        EXPECT_EQ(Core::RoomTable::Players()[0]->Points, 2);
        EXPECT_EQ(Core::RoomTable::Players()[1]->Points, 17);
        EXPECT_EQ(Core::RoomTable::Players()[1]->StateImage->GetColor(),
                  Core::RoomTable::Players()[1]->WinnerColor);
        EXPECT_NE(Core::RoomTable::Players()[0]->StateImage->GetColor(),
                  Core::RoomTable::Players()[0]->WinnerColor);
    });
}

// The seats in the room, the leader of the finished game and the expected next leader, which is
// (first + 1) % players.
struct NextLeaderCase {
    int players;
    int first;
    int next;
};

class NextLeaderTest : public TablanetGameTest,
                       public ::testing::WithParamInterface<NextLeaderCase> {};

TEST_P(NextLeaderTest, TheNextGameIsLedByThePlayerToTheRightOfTheLeader) {
    const auto [players, first, next] = GetParam();
    Client& a = AddClient("a");
    // Someone else captured last and is on turn: End still moves all three to the new leader.
    const int other = (first + 1) % players;
    // Pile0 holds the full deck and tablesFirst is 1, so End gives the even seats 22 + 3 + 1 = 26
    // points. Seat 2 goes from 20 to 46, while seat 1 gets nothing and keeps its 10.
    CreateAndOpen(a, Resumed(players, State::End, 30,
                             {{"current", other},
                              {"first", first},
                              {"last", other},
                              {"tablesFirst", 1},
                              {"tablesSecond", 0},
                              {"Deck", Strings{}},
                              {"Board", Strings{}},
                              {"Pile0", FullDeck()},
                              {"Pile1", Strings{}}}));
    ASSERT_TRUE(RunUntil([&] { return WriteOfStep(a, 31) != nullptr; }, 10));
    const Net::PropertySet& end = *WriteOfStep(a, 31);
    EXPECT_EQ(end.at("first"), Net::Value(next));
    EXPECT_EQ(end.at("current"), Net::Value(next));
    EXPECT_EQ(end.at("last"), Net::Value(next));
    EXPECT_EQ(end.at("tablesFirst"), Net::Value(0));
    // Team First: 22 card points, most cards, one tabla; partners alike.
    for (int seat = 0; seat < players; ++seat)
        EXPECT_EQ(end.at(Core::Player::PropPoints(seat)),
                  Net::Value(10 * seat + (seat % 2 == 0 ? 26 : 0)))
            << "seat " << seat;
    // The client's own game must follow the write as well, not just the room's properties.
    a.In([&] {
        EXPECT_EQ(a.game->FirstPlayer->Seat, next);
        EXPECT_EQ(a.game->LastPlayer->Seat, next);
    });
    // The new game deals three and three, the new leader first.
    ASSERT_TRUE(RunUntil([&] { return !Announcing(a, State::Play).empty(); }, 20));
    // This write carries the deck as shuffled for the deal. It has 48 cards because four of the 52
    // lie on the board.
    const Strings shuffled = Announcing(a, State::Deal).back().at("Deck").AsStrings();
    ASSERT_EQ(shuffled.size(), 48u);
    const Strings hand =
        Announcing(a, State::Play).front().at("Hand" + std::to_string(next)).AsStrings();
    // The leader gets cards 0 to 2, then each other player gets three before the second round
    // starts at 3 * players. That is index 6 with two players and 12 with four.
    const auto second = static_cast<long>(3 * players);
    Strings expected(shuffled.begin(), shuffled.begin() + 3);
    expected.insert(expected.end(), shuffled.begin() + second, shuffled.begin() + second + 3);
    EXPECT_EQ(hand, expected);
}

// The second and fourth cases wrap round from the last seat to seat 0.
INSTANTIATE_TEST_SUITE_P(Seats, NextLeaderTest,
                         ::testing::Values(NextLeaderCase{2, 0, 1}, NextLeaderCase{2, 1, 0},
                                           NextLeaderCase{4, 1, 2}, NextLeaderCase{4, 3, 0}));

// The local human on turn with a six against A, 2, 3, 3, 4, 5 and a queen in hand.
class HumanTurnTest : public TablanetGameTest {
  protected:
    void SetUp() override {
        Client& a = AddClient("a");
        human = &a;
        // Set before the room opens, so the scripted player is in place when the resumed turn
        // begins and leaves the moves to the test.
        a.human = Client::Human::Holds;
        CreateAndOpen(a, Resumed(2, State::Play, 5,
                                 {{"current", 0},
                                  {"first", 0},
                                  {"last", 0},
                                  {"Deck", Strings{"2-9"}},
                                  {"Hand0", Strings{"0-4", "0-10"}},
                                  {"Hand1", Strings{"2-8"}},
                                  {"Board", Strings{"1-12", "1-0", "1-1", "2-1", "1-2", "1-3"}},
                                  {"Pile0", Strings{}},
                                  {"Pile1", Strings{}}}));
        // A running timer shows that the turn has begun. Clicks made earlier could come before the
        // cards accept them.
        ASSERT_TRUE(RunUntil([&] { return a.In([&] { return a.game->Timer->Running(); }); }, 5));
    }

    // Each click toggles the selection of one board card and doesn't make a move yet.
    void ClickBoard(const std::vector<std::string>& names) {
        human->In([&] {
            for (const auto& name : names)
                ClickOf(Named(human->game->Board, name))->OnClickCb();
            return 0;
        });
    }

    // Clicking a hand card makes the move, with the board cards selected at that moment as the
    // capture.
    void ClickHand(const std::string& name) {
        human->In([&] {
            ClickOf(Named(Core::RoomTable::Me()->Hand, name))->OnClickCb();
            return 0;
        });
    }

    Platform::Color ColorOf(const std::string& name) {
        return human->In([&] {
            return Named(human->game->Board, name)
                ->Owner()
                .GetComponent<Platform::Image>()
                ->GetColor();
        });
    }

    Client* human = nullptr;
};

TEST_F(HumanTurnTest, AnIllegalCaptureChangesNothingAndTheTimerKeepsRunning) {
    const std::vector<std::string> all{"1-12", "1-0", "1-1", "2-1", "1-2", "1-3"};
    ClickBoard(all);
    // Counted before the click, so that a write caused by the refused move would show as a
    // difference.
    const size_t heard = human->heard.size();
    ClickHand("0-4");
    RunFor(1);

    // A short notice, no dialog to close: it goes by itself and leaves the board free.
    human->In([&] {
        const auto popups = Platform::GameObject::FindObjectsOfType<UI::Popup>();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->Label->GetText(), "Move not allowed");
        UI::AlertDialog* alert = UI::DialogTemplates::AlertDialog();
        // The alert may never have been built, so null counts as not shown.
        EXPECT_TRUE(alert == nullptr || !alert->IsShown());
    });
    RunFor(UI::Popup::DefaultVisibleTime);
    human->In([&] { EXPECT_TRUE(Platform::GameObject::FindObjectsOfType<UI::Popup>().empty()); });
    EXPECT_EQ(human->heard.size(), heard) << "nothing is written";
    human->In([&] {
        EXPECT_TRUE(human->game->Timer->Running());
        EXPECT_EQ(Names(Core::RoomTable::Me()->Hand), (Strings{"0-4", "0-10"}));
        EXPECT_EQ(Names(human->game->Board), Strings(all.begin(), all.end()));
        // The click handler must still be on the card, or the player would be stuck with a running
        // timer.
        EXPECT_NE(ClickOf(Named(Core::RoomTable::Me()->Hand, "0-4")), nullptr) << "still playable";
    });
    for (const auto& name : all)
        EXPECT_EQ(ColorOf(name), kYellow) << name << " stays selected";

    // Clicking a selected card deselects it; the ace and the two then make 13 for the queen.
    ClickBoard({"1-0", "1-1", "2-1", "1-2", "1-3"});
    // Five of the six cards were clicked a second time, so the ace alone is still selected.
    EXPECT_EQ(ColorOf("1-1"), kWhite);
    // The two is selected again. The ace counts 11 here, and 11 + 2 = 13 is the value of the
    // queen.
    ClickBoard({"1-0"});
    ClickHand("0-10");
    ASSERT_TRUE(RunUntil([&] { return !Announcing(*human, State::Taken).empty(); }, 2));
    const Net::PropertySet take = Announcing(*human, State::Taken).front();
    EXPECT_EQ(take.at("handCard"), Net::Value("0-10"));
    EXPECT_EQ(take.at("boardCards"), Net::Value(Strings{"1-12", "1-0"}));
    // The room was resumed at step 5 and the refused move used up no step, so this capture is step
    // 6.
    EXPECT_EQ(take.at("step"), Net::Value(6));
    human->In([&] { EXPECT_FALSE(human->game->Timer->Running()); });
}

TEST_F(HumanTurnTest, AtTheTimeOutTheSelectionIsDroppedAndTheLastHandCardGiven) {
    ClickBoard({"1-1", "2-1"});
    EXPECT_EQ(ColorOf("1-1"), kYellow);
    // Stops just short of the limit to show that the move isn't forced early; the next wait allows
    // two more seconds for it.
    RunFor(19);
    EXPECT_TRUE(Announcing(*human, State::Given).empty()) << "20 seconds at normal speed";
    ASSERT_TRUE(RunUntil([&] { return !Announcing(*human, State::Given).empty(); }, 2));
    // The hand is "0-4", "0-10", so the queen is the last card. It is given, not used to capture,
    // although two board cards were selected.
    EXPECT_EQ(Announcing(*human, State::Given).front().at("handCard"), Net::Value("0-10"));
    EXPECT_TRUE(Announcing(*human, State::Taken).empty());
    EXPECT_EQ(ColorOf("1-1"), kWhite);
    EXPECT_EQ(ColorOf("2-1"), kWhite);
}

// Games played by bots and scripted humans; checks every client against the room whenever it
// waits for a move with nothing left to play.
class FullGameTest : public TablanetGameTest {
  protected:
    // Installs a hook that compares a client's own table with the room's properties after a step.
    // It must be set before the room starts if the opening moves are to be checked too.
    void WatchForDesync() {
        afterStep = [this](Client& client) {
            // A client that hasn't joined yet has no properties to compare with.
            if (client.CurrentRoom() == nullptr)
                return;
            client.In([&] {
                Game& game = *client.game;
                const Net::PropertySet& room = client.Props();
                // A client may rightly lag behind the room while it still plays out earlier
                // writes. The comparison makes sense only when the game is in play, nothing is
                // queued and both are at the same step.
                if (!game.InPlay || game.HasQueuedState() ||
                    game._step != Game::GetInt(room, "step"))
                    return 0;
                // Counted so that a test can prove the comparison really ran; if the condition
                // above never held, no mismatch could ever be reported.
                ++settledChecks;
                // A pile the room never recorded is empty.
                auto expect = [&](const char* key, const Net::Value& mine) {
                    // A missing key stands for an empty list when the client's value is a list.
                    // For a number it becomes an empty value, so a missing seat or count is
                    // reported as a mismatch.
                    auto it = room.find(key);
                    const Net::Value theirs = it != room.end() ? it->second
                                              : mine.Kind() == Net::ValueKind::StringArray
                                                  ? Net::Value(Strings{})
                                                  : Net::Value();
                    EXPECT_EQ(theirs, mine)
                        << client.name << " disagrees on " << key << " at step " << game._step;
                };
                expect("Deck", Names(game.Deck));
                expect("Board", Names(game.Board));
                expect("Pile0", Names(game.FirstPile));
                expect("Pile1", Names(game.SecondPile));
                // The hands of all players are compared, not just the client's own, since each
                // client keeps the whole table.
                for (Core::Player* p : Core::RoomTable::Players())
                    expect(("Hand" + std::to_string(p->Seat)).c_str(), Names(p->Hand));
                expect("current", game.CurrentPlayer->Seat);
                expect("first", game.FirstPlayer->Seat);
                expect("last", game.LastPlayer->Seat);
                expect("tablesFirst", game.Tables()[0]);
                expect("tablesSecond", game.Tables()[1]);
                return 0;
            });
        };
    }

    // Asks each client for its own count, so a slow client holds the wait until it has finished as
    // well.
    bool AllEnded(int games) {
        for (auto& c : clients)
            if (c->game->GamesEnded < games)
                return false;
        return true;
    }

    // Deals announced between two starts of a game, per game, from the applied writes.
    static std::vector<int> DealsPerGame(const Client& client) {
        // Shuffle opens a new entry and each Deal adds one to the latest. A Deal heard before the
        // first Shuffle belongs to no known game and is skipped.
        std::vector<int> deals;
        for (const auto& write : client.heard) {
            const int state = StateOf(write);
            if (state == static_cast<int>(State::Shuffle))
                deals.push_back(0);
            else if (state == static_cast<int>(State::Deal) && !deals.empty())
                ++deals.back();
        }
        return deals;
    }

    int settledChecks = 0;
};

TEST_F(FullGameTest, AnOfflineGameAgainstBotsReachesTheEndWithEveryCardBackInTheDeck) {
    for (int size : {2, 4}) {
        SCOPED_TRACE(size);
        // Both lists are emptied so that the room for four starts without the client and the
        // recorded writes of the room for two.
        clients.clear();
        ears.clear();
        Client& a = AddClient("a" + std::to_string(size), 0, true);
        CreateAndOpen(a, Options(size, 1));
        // A whole game takes long, so the limit is 900 simulated seconds, run in steps of a
        // thirtieth.
        ASSERT_TRUE(RunUntil([&] { return a.game->GamesEnded >= 1; }, 900, 1.0 / 30));

        const auto ends = Announcing(a, State::End);
        ASSERT_FALSE(ends.empty());
        // The write of the end state announces the next game's start.
        const Net::PropertySet* gathered = nullptr;
        // Later matches replace earlier ones, so the last Start write with a deck is kept.
        for (const auto& write : a.heard)
            if (StateOf(write) == static_cast<int>(State::Start) && write.contains("Deck"))
                gathered = &write;
        ASSERT_NE(gathered, nullptr);
        const Strings& deck = gathered->at("Deck").AsStrings();
        // The set drops duplicates. 52 different names in a list of 52 means that each card came
        // back exactly once.
        EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 52u);
        EXPECT_EQ(deck.size(), 52u);
        EXPECT_EQ(gathered->at("Board"), Net::Value(Strings{}));
        EXPECT_EQ(gathered->at("Pile0"), Net::Value(Strings{}));
        EXPECT_EQ(gathered->at("Pile1"), Net::Value(Strings{}));
        // Two players: four deals of twelve; four players: two of twenty-four.
        const auto deals = DealsPerGame(a);
        ASSERT_FALSE(deals.empty());
        EXPECT_EQ(deals.front(), size == 2 ? 4 : 2);

        // Points: both teams' scores, once, partners alike; 25 without tablas.
        a.In([&] {
            const auto& players = Core::RoomTable::Players();
            int teams = 0;
            for (Core::Player* p : players) {
                // Seat % 2 is the lower seat of the same team, so seat 3 is compared with seat 1.
                EXPECT_EQ(p->Points, players[static_cast<size_t>(p->Seat % 2)]->Points);
                // Seats 0 and 1 stand for one team each; adding their partners would count each
                // score twice.
                if (p->Seat < 2)
                    teams += p->Points;
            }
            // The cards are worth 22 and the larger pile 3, together 25. Tablas come on top, so
            // this is a lower bound.
            EXPECT_GE(teams, 25);
        });
    }
}

TEST_F(FullGameTest, OnlineGamesWithHumansAndBotsStayInStepOnEveryClient) {
    Client& a = AddClient("a");
    Client& b = AddClient("b", 0.3);
    Client& c = AddClient("c");
    // This human lets the time run out, so the forced move at the limit is also played in a full
    // online game.
    c.human = Client::Human::TimesOut;
    // Set before StartRoom, so the checks cover the game from its first move.
    WatchForDesync();
    StartRoom({&a, &b, &c}, 4, 1);
    ASSERT_TRUE(RunUntil([&] { return AllEnded(2); }, 900, 1.0 / 30));
    // Gives the clients another second to apply what is still on its way before their points are
    // compared.
    RunFor(1, 1.0 / 30);
    // Guards against a run in which the clients were hardly ever compared.
    EXPECT_GT(settledChecks, 100);

    std::vector<int> reference;
    for (Client* client : {&a, &b, &c}) {
        client->In([&] {
            std::vector<int> shown;
            for (Core::Player* p : Core::RoomTable::Players()) {
                shown.push_back(p->Points);
                EXPECT_EQ(p->Points, client->Props().at(Core::Player::PropPoints(p->Seat)).AsInt());
            }
            // The first client sets the reference and the others must show the same points. Each
            // is also held against its own room properties above.
            if (reference.empty())
                reference = shown;
            EXPECT_EQ(shown, reference) << client->name;
        });
        // Every step written once, in order.
        int expected = 1;
        // Writes that carry a state must be numbered 1, 2, 3 and so on. A lost write, a repeated
        // one or two in the wrong order breaks the count at once. Writes without a state take no
        // number.
        for (const auto& write : client->heard) {
            if (!write.contains("state"))
                continue;
            EXPECT_EQ(write.at("step"), Net::Value(expected)) << client->name;
            ++expected;
        }
        // Four players use 24 cards a deal, so the 48 cards of the first game last for two deals.
        EXPECT_EQ(DealsPerGame(*client)[0], 2);
    }
    // Seats 0 and 1 belong to different teams, so their sum is what both teams have won, at least
    // 2 * 25.
    EXPECT_GE(reference[0] + reference[1], 50) << "two games of at least 25 points";
}

}  // namespace
