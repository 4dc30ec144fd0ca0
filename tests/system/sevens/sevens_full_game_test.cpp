/*
 * Plays whole Sevens games, offline against bots and online with several clients, then judges them
 * from the property writes the clients recorded. Replay starts from the room's creation
 * properties, applies those writes in order and tests bot decisions and the card count on the way.
 * The fixture adds a check that runs while the world is stepping and compares a settled client's
 * table with its room, so it has to be installed before the games start. Points are compared last,
 * across the clients and against the number of games ended.
 */
#include <gtest/gtest.h>

#include <set>

#include "games/sevens/states/state.hpp"
#include "rules/sevens/trick_rules.hpp"
#include "system/sevens/sevens_world.hpp"

namespace {

using Games::Sevens::Game;
using Games::Sevens::States::State;
using Rules::Sevens::BotRules;
using Rules::Sevens::RuleCard;
using SevensWorld::Client;
using SevensWorld::Names;
using SevensWorld::StateOf;
using SevensWorld::Strings;

// Writes carry the state as an integer, so a State has to be converted before it is compared with
// one.
constexpr int S(State state) {
    return static_cast<int>(state);
}

// Keeps the order of the names: CheckDecision takes the index that GetBotPlay returns for the
// parsed hand and uses it on the hand of names.
std::vector<RuleCard> Parse(const Strings& names) {
    std::vector<RuleCard> cards;
    for (const std::string& name : names)
        cards.push_back(Cards::CardName::Parse(name));
    return cards;
}

// Replays the applied writes a client heard from the room's creation properties on, and
// checks after each one that the 32 cards are all somewhere, once, and that every bot move
// is the one its rules give.
struct Replay {
    // The seat count decides which HandN properties are counted and is passed on to the bot rules,
    // so it must match the size of the recorded room.
    explicit Replay(int seats) : players(seats) {}

    int players = 0;
    // The room as it stood after the last write merged. CheckDecision reads it before the next
    // merge and CheckCards after it.
    Net::PropertySet room;
    // Counts give-ups as well as cards played, so it can exceed the number of cards the bots held.
    int botMoves = 0;
    int games = 0;
    // Bot leaders whose only way to continue was a Seven: how often they gave up.
    int sevenOnlyLeaders = 0;
    int sevenOnlyGaveUp = 0;

    // A key that was never written reads as an empty pile, so the card count also works while some
    // piles do not exist yet.
    Strings Pile(const std::string& key) const {
        auto it = room.find(key);
        return it == room.end() ? Strings{} : it->second.AsStrings();
    }
    // Throws when the key is absent, so "state" must already be in the creation properties, and
    // "current" before the first decision is replayed.
    int Int(const std::string& key) const { return room.at(key).AsInt(); }
    bool IsBot(int seat) const {
        auto it = room.find(Core::Player::PropId(seat));
        return it != room.end() && it->second == Net::Value(Core::Player::BotId);
    }

    // The order inside the loop matters: a decision is judged on the hand and board as they were
    // before its write, while the card count needs the write merged. Writes without a state are
    // merged unchecked. A failed ASSERT in one of the checks leaves only that check, and the
    // replay goes on.
    void Run(const Net::PropertySet& initial, const std::vector<Net::PropertySet>& writes) {
        room = initial;
        for (const Net::PropertySet& write : writes) {
            if (write.contains("state"))
                CheckDecision(write);
            for (const auto& [key, value] : write)
                room[key] = value;
            if (write.contains("state"))
                CheckCards();
            // A GameStart write that brings a Deck is the one that gathers the cards of a finished
            // game. GameStart without a Deck is not counted.
            if (StateOf(write) == S(State::GameStart) && write.contains("Deck"))
                ++games;
        }
    }

    // The state before the write tells whether it answers a decision: only Play and PlayOrSurrend
    // ask a player for one. Writes that follow other states, or a human's turn, are passed over.
    void CheckDecision(const Net::PropertySet& write) {
        const int before = Int("state");
        if (before != S(State::Play) && before != S(State::PlayOrSurrend))
            return;
        const int seat = Int("current");
        if (!IsBot(seat))
            return;
        ++botMoves;
        const Strings hand = Pile("Hand" + std::to_string(seat));
        const Strings board = Pile("Board");
        // The state chosen by the write is the decision itself: Played with a card, or Surrended.
        // For anything but Played the card name stays empty and so cannot equal a card of the
        // hand.
        const int next = StateOf(write);
        const std::string played =
            next == S(State::Played) ? write.at("card").AsString() : std::string();
        if (before == S(State::Play)) {
            // Giving up is not an answer in Play; only the leader in PlayOrSurrend has that
            // choice.
            ASSERT_EQ(next, S(State::Played));
            const size_t index =
                BotRules::GetBotPlay(Parse(hand), Parse(board), Int("first"), seat, players);
            EXPECT_EQ(played, hand[index]) << "bot on seat " << seat;
            return;
        }
        // The leader: the rank led, else a Seven on an even chance, else nothing.
        const RuleCard led = Cards::CardName::Parse(board.front());
        // Each takes the first match in hand order. With "0-11" led and a hand of "1-5", "2-11",
        // "3-11", sameRank becomes "2-11" and seven "1-5", and "2-11" is the card expected. When a
        // Seven was led, a Seven in hand fills both, and the same-rank branch below wins.
        std::string sameRank, seven;
        for (const std::string& name : hand) {
            const RuleCard card = Cards::CardName::Parse(name);
            if (sameRank.empty() && card.rank == led.rank)
                sameRank = name;
            if (seven.empty() && card.rank == Cards::CardRank::Seven)
                seven = name;
        }
        if (!sameRank.empty()) {
            EXPECT_EQ(played, sameRank) << "a card of the rank led is always played";
        } else if (!seven.empty()) {
            // Reached only when the Seven is the sole way to go on, so the ratio of the two
            // counters measures the bot's chance draw and nothing else. Either outcome is accepted
            // here; the statistic is judged by the caller.
            ++sevenOnlyLeaders;
            if (next == S(State::Surrended))
                ++sevenOnlyGaveUp;
            else
                EXPECT_EQ(played, seven);
        } else {
            // With neither the led rank nor a Seven in hand, a leader can do nothing but give up.
            EXPECT_EQ(next, S(State::Surrended));
        }
    }

    // A multiset keeps duplicates, so one comparison with the full deck finds a card that is
    // missing as well as one that lies in two places. The "card" property is not counted: a card
    // just chosen still belongs to its hand until the following write moves it to the board.
    void CheckCards() const {
        std::multiset<std::string> all;
        std::vector<std::string> keys{"Deck", "Board", "Pile0", "Pile1"};
        for (int seat = 0; seat < players; ++seat)
            keys.push_back("Hand" + std::to_string(seat));
        for (const std::string& key : keys)
            for (const std::string& card : Pile(key))
                all.insert(card);
        const Strings deck = Games::Sevens::Props::GetSerializedDeck();
        ASSERT_EQ(all, std::multiset<std::string>(deck.begin(), deck.end()))
            << "after the write of step " << Int("step");
    }
};

// Enough games for the rare case of a leader whose only continuation is a Seven to come up at
// least 60 times, which the test asserts before it looks at the ratio.
constexpr int kStatisticGames = 100;

class SevensFullGameTest : public SevensWorld::Fixture {
  protected:
    // Whenever a client waits for a move with nothing queued, what it shows is the room's.
    void WatchForDesync() {
        // Runs after a client's step. RoomTable takes no client argument, so everything that reads
        // it goes through client.In, which selects the client it speaks for.
        afterStep = [this](Client& client) {
            if (client.CurrentRoom() == nullptr)
                return;
            client.In([&] {
                Game& game = *client.game;
                const Net::PropertySet& room = client.Props();
                // A client that still has a state queued, or shows an older step than its room, is
                // merely behind. Comparing it then would report a delay as a disagreement.
                if (!game.InPlay || game.HasQueuedState() ||
                    game._step != Game::GetInt(room, "step"))
                    return 0;
                // Counts the comparisons really made, so that a test can tell a watch that found
                // no difference from one that never got to compare.
                ++settledChecks;
                // A key missing from the room equals an empty pile when the client's value is a
                // list of cards, and an empty Value otherwise.
                auto expect = [&](const std::string& key, const Net::Value& mine) {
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
                for (Core::Player* p : Core::RoomTable::Players())
                    expect("Hand" + std::to_string(p->Seat), Names(p->Hand));
                expect("current", game.CurrentPlayer->Seat);
                expect("first", game.FirstPlayer->Seat);
                expect("last", game.LastPlayer->Seat);
                return 0;
            });
        };
    }

    // The slowest client decides, so the loop ends only when all of them have finished that many
    // games.
    bool AllEnded(int games) {
        for (auto& c : clients)
            if (c->game->GamesEnded < games)
                return false;
        return true;
    }

    // Every client shows the room's points; a game gives one point to each winner.
    void ExpectPoints(int players, int games) {
        // Taken from the first client; the later ones must show the same list, and each client's
        // points must also equal the property in its own room.
        std::vector<int> reference;
        for (auto& client : clients) {
            client->In([&] {
                std::vector<int> shown;
                for (Core::Player* p : Core::RoomTable::Players()) {
                    shown.push_back(p->Points);
                    EXPECT_EQ(p->Points,
                              client->Props().at(Core::Player::PropPoints(p->Seat)).AsInt());
                }
                if (reference.empty())
                    reference = shown;
                EXPECT_EQ(shown, reference) << client->name;
            });
        }
        // Has to hold before the seats are indexed below.
        ASSERT_EQ(reference.size(), static_cast<size_t>(players));
        // Seats 0 and 1 belong to opposite teams and one team scores per game, so after three
        // games split 2 to 1 the sum is 3. That needs a room whose points began at zero.
        EXPECT_EQ(reference[0] + reference[1], games);
        if (players == 4) {
            EXPECT_EQ(reference[0], reference[2]) << "partners score alike";
            EXPECT_EQ(reference[1], reference[3]);
        }
    }

    int settledChecks = 0;
};

TEST_F(SevensFullGameTest, OfflineGamesAgainstBotsFollowTheRulesAndCountEveryCard) {
    for (int size : {2, 4}) {
        SCOPED_TRACE(size);
        // The second table size starts with no clients left from the first, so the helpers that
        // loop over clients see only the current one.
        clients.clear();
        ears.clear();
        Client& a = AddClient("a" + std::to_string(size), 0, true);
        const Net::RoomOptions options = Options(size);
        CreateAndOpen(a, options);
        ASSERT_TRUE(RunUntil([&] { return a.game->GamesEnded >= 3; }, 3600, 0.05));

        Replay replay(size);
        // The replay must begin with the very properties the room was created from, since the
        // recorded writes hold only changes to them.
        replay.Run(options.properties, a.heard);
        EXPECT_GE(replay.games, 3);
        // Evaluated from the left, this is 96 / size: 48 for two seats and 24 for four, one seat's
        // even share of the cards over three games.
        EXPECT_GT(replay.botMoves, 3 * 32 / size);
        ExpectPoints(size, a.game->GamesEnded);
    }
}

TEST_F(SevensFullGameTest, ABotLeaderWithOnlyASevenGivesUpAboutHalfOfTheTime) {
    Client& a = AddClient("a", 0, true);
    const Net::RoomOptions options = Options(4, 1);
    CreateAndOpen(a, options);
    ASSERT_TRUE(RunUntil([&] { return a.game->GamesEnded >= kStatisticGames; }, 36000, 0.1));
    Replay replay(4);
    replay.Run(options.properties, a.heard);
    // With a fixed seed the draws are the same on every run; the bounds only have to hold
    // for a fair coin, which they do with room to spare.
    ASSERT_GE(replay.sevenOnlyLeaders, 60);
    // Integer arithmetic rounds both bounds down: 60 leaders allow 18 to 42 give-ups, 65 allow 19
    // to 45.
    EXPECT_GE(replay.sevenOnlyGaveUp, replay.sevenOnlyLeaders * 3 / 10);
    EXPECT_LE(replay.sevenOnlyGaveUp, replay.sevenOnlyLeaders * 7 / 10);
}

// Seats beyond the number of humans are played by bots, so humans must not exceed size.
struct OnlineTable {
    int size;
    int humans;
};

class OnlineGamesTest : public SevensFullGameTest,
                        public ::testing::WithParamInterface<OnlineTable> {};

TEST_P(OnlineGamesTest, GamesWithHumansAndBotsStayInStepOnEveryClient) {
    const OnlineTable table = GetParam();
    std::vector<Client*> humans;
    for (int i = 0; i < table.humans; ++i) {
        // The second human hears the room late; the last lets the timer play its turns.
        Client& client = AddClient(std::string(1, static_cast<char>('a' + i)), i == 1 ? 0.3 : 0);
        // With a single human nobody would be left playing actively, so holding is limited to
        // tables with more than one.
        if (i == table.humans - 1 && table.humans > 1)
            client.human = Client::Human::Holds;
        // The clients are kept through pointers, so these addresses stay valid while further
        // clients are added.
        humans.push_back(&client);
    }
    // Installed before the room starts, so that the first steps are watched too.
    WatchForDesync();
    StartRoom(humans, table.size, 1);
    ASSERT_TRUE(RunUntil([&] { return AllEnded(2); }, 3600, 1.0 / 30));
    // The game counts can be reached before the late client has heard the last writes; another
    // second lets its log catch up before the logs are compared.
    RunFor(1, 1.0 / 30);
    EXPECT_GT(settledChecks, 50);

    // Every client heard the same state writes, one per step, in order.
    auto states = [](const Client& client) {
        std::vector<Net::PropertySet> found;
        for (const auto& write : client.heard)
            if (write.contains("state"))
                found.push_back(write);
        return found;
    };
    const auto reference = states(*humans[0]);
    // Steps start at 1 and have no gaps, so the write at index 4 must carry step 5.
    for (size_t i = 0; i < reference.size(); ++i)
        ASSERT_EQ(reference[i].at("step"), Net::Value(static_cast<int>(i) + 1));
    for (Client* client : humans)
        EXPECT_EQ(states(*client), reference) << client->name;

    // One log is enough, because the logs of state writes have just been compared with each other.
    Replay replay(table.size);
    replay.Run(Options(table.size, 1).properties, humans[0]->heard);
    EXPECT_GE(replay.games, 2);
    // The table of two humans on two seats has no bot, so there botMoves rightly stays 0.
    if (table.size > table.humans) {
        EXPECT_GT(replay.botMoves, 0);
    }
    ExpectPoints(table.size, humans[0]->game->GamesEnded);
}

// Covers one bot, no bot and two bots. The generated names, such as 4Seats3Humans, must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Tables, OnlineGamesTest,
                         ::testing::Values(OnlineTable{4, 3}, OnlineTable{2, 2}, OnlineTable{4, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.size) + "Seats" +
                                    std::to_string(info.param.humans) + "Humans";
                         });

}  // namespace
