#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/ui/button.hpp"
#include "system/frame/room_world.hpp"

namespace {

using World::Client;

// Values of `key` in the writes a client heard that carry it, with their "step".
std::vector<std::pair<int, Net::Value>> Heard(const Client& client, const std::string& key) {
    std::vector<std::pair<int, Net::Value>> found;
    for (const auto& write : client.heard) {
        auto it = write.find(key);
        if (it == write.end())
            continue;
        auto step = write.find("step");
        found.emplace_back(step == write.end() ? -1 : step->second.AsInt(), it->second);
    }
    return found;
}

// The "step" of every state write heard, in order.
std::vector<int> Steps(const Client& client) {
    std::vector<int> steps;
    for (const auto& [step, state] : Heard(client, "state"))
        steps.push_back(step);
    return steps;
}

std::vector<int> PointsShown() {
    std::vector<int> points;
    for (Core::Player* p : Core::RoomTable::Current().players)
        points.push_back(p->Points);
    return points;
}

class FrameTest : public World::Fixture {
  protected:
    // A full room: the given human clients on the first seats, bots added by the master.
    void StartRoom(std::vector<Client*> humans, int size) {
        OpenRoom("r", size, humans);
        ASSERT_TRUE(RunUntil(
            [&] {
                for (Client* c : humans)
                    if (c->In([] { return Core::RoomTable::Me() == nullptr; }))
                        return false;
                return true;
            },
            10));
        Client& master = *humans[0];
        ASSERT_TRUE(RunUntil(
            [&] { return master.In([] { return Core::RoomTable::Players().size(); }) >= humans.size(); },
            10));
        for (int i = static_cast<int>(humans.size()); i < size; ++i) {
            master.In([&] {
                master.scene.AddBotButton->Press();
                return 0;
            });
            const size_t seated = static_cast<size_t>(i) + 1;
            ASSERT_TRUE(RunUntil(
                [&] { return master.In([] { return Core::RoomTable::Players().size(); }) >= seated; },
                10));
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                for (Client* c : humans)
                    if (!c->In([] { return Core::RoomTable::Playing(); }))
                        return false;
                return true;
            },
            10));
    }

    bool AllEnded(int games) {
        for (auto& c : clients)
            if (c->game->endsPlayed < games)
                return false;
        return true;
    }
};

TEST_F(FrameTest, ANewRoomAppliesOneSeedAndEveryWriteTakesItsOwnStep) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    StartRoom({&a, &b}, 2);
    ASSERT_TRUE(RunUntil([&] { return AllEnded(2); }, 60));

    for (Client* c : {&a, &b}) {
        // Both clients proposed a seed for each game; one per game was applied.
        auto seeds = Heard(*c, "seed");
        ASSERT_GE(seeds.size(), 2u);
        EXPECT_EQ(seeds[0].first, 1);
        EXPECT_EQ(c->game->seedsDealt[0], seeds[0].second.AsInt());
        // Each step was written exactly once, in order.
        auto steps = Steps(*c);
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i], static_cast<int>(i) + 1) << c->name << " write " << i;
    }
    EXPECT_EQ(a.game->seedsDealt[0], b.game->seedsDealt[0]);
    EXPECT_EQ(a.game->seedsDealt[1], b.game->seedsDealt[1]);
    EXPECT_EQ(Heard(a, "seed").size(), Heard(b, "seed").size());
}

TEST_F(FrameTest, ResumingAtStepSevenRebuildsThePilesAndWritesStepEight) {
    Client& a = AddClient("a");
    auto options = Options(2);
    options.properties["step"] = 7;
    options.properties["state"] = static_cast<int>(Tiny::State::Play);
    options.properties["current"] = 1;
    options.properties["Deck"] = Net::Value::Strings{"0-4", "0-5", "0-6", "0-7"};
    options.properties["Hand0"] = Net::Value::Strings{"0-0", "0-1"};
    options.properties["Hand1"] = Net::Value::Strings{"0-2"};
    options.properties["Board"] = Net::Value::Strings{"0-3"};
    options.properties["player0-ID"] = "a";
    options.properties["player0-Name"] = "a";
    options.properties["player0-Points"] = 5;
    options.properties["player1-ID"] = "-1";
    options.properties["player1-Name"] = "Zoe";
    options.properties["player1-Points"] = 2;
    a.room->CreateRoom("r", options);
    ASSERT_TRUE(RunUntil([&] { return a.CurrentRoom() != nullptr; }, 5));
    Open(a);
    RunFor(0.1);

    a.In([&] {
        ASSERT_TRUE(Core::RoomTable::Playing());
        EXPECT_EQ(a.game->_step, 7);
        Core::Player* me = Core::RoomTable::Me();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->Seat, 0);
        EXPECT_EQ(me->Points, 5);
        ASSERT_EQ(me->Hand->Cards.size(), 2u);
        EXPECT_EQ(me->Hand->Owner().Name(), "Hand0");
        EXPECT_TRUE(me->Hand->Cards[0]->IsShown());
        Core::Player* bot = Core::RoomTable::Players()[1];
        ASSERT_EQ(bot->Hand->Cards.size(), 1u);
        EXPECT_FALSE(bot->Hand->Cards[0]->IsShown());
        EXPECT_EQ(a.game->Deck->Cards.size(), 4u);
        EXPECT_EQ(a.game->Board->Cards.size(), 1u);
        EXPECT_EQ(me->Hand->Transform().LocalScale(), (Platform::Vec3{1.9f, 1.9f, 1}));
        EXPECT_EQ(a.game->CurrentPlayer, bot);
        EXPECT_TRUE(a.engine->LogSink().Contains("Play 7\t"));
        EXPECT_TRUE(a.engine->LogSink().Contains("Play\t"));
    });

    // The bot's move on the master: guarded by step 7, so it is applied as step 8.
    ASSERT_TRUE(RunUntil([&] { return !Heard(a, "dropCard").empty(); }, 5));
    EXPECT_THAT(a.game->botWrites, testing::ElementsAre(8));
    EXPECT_EQ(Heard(a, "dropCard")[0].first, 8);
    EXPECT_EQ(Heard(a, "dropCard")[0].second, Net::Value("0-2"));
}

TEST_F(FrameTest, TheEndGathersFromTheWinnerRoundToTheRightThenTheBoardReversed) {
    Client& a = AddClient("a");
    auto options = Options(2);
    options.properties["step"] = 3;
    options.properties["state"] = static_cast<int>(Tiny::State::Play);
    options.properties["current"] = 0;
    options.properties["Deck"] = Net::Value::Strings{"0-7"};
    options.properties["Hand0"] = Net::Value::Strings{"0-0", "0-1"};
    options.properties["Hand1"] = Net::Value::Strings{"0-2"};
    options.properties["Board"] = Net::Value::Strings{"0-3", "0-4", "0-5"};
    options.properties["player0-ID"] = "a";
    options.properties["player1-ID"] = "-1";
    options.properties["player1-Points"] = 4;
    a.room->CreateRoom("r", options);
    ASSERT_TRUE(RunUntil([&] { return a.CurrentRoom() != nullptr; }, 5));
    a.game->holdHumans = true;
    Open(a);

    a.In([&] {
        Core::Player* winner = Core::RoomTable::Players()[1];
        Net::PropertySet props;
        std::vector<Platform::Routine> moves;
        a.game->GatherCards(*winner, props, moves);
        Games::GameBase::AwardPoints(props, *winner, 1);
        using Strings = Net::Value::Strings;
        EXPECT_EQ(props.at("Deck"),
                  Net::Value(Strings{"0-7", "0-2", "0-0", "0-1", "0-5", "0-4", "0-3"}));
        EXPECT_EQ(props.at("Hand0"), Net::Value(Strings{}));
        EXPECT_EQ(props.at("Hand1"), Net::Value(Strings{}));
        EXPECT_EQ(props.at("Board"), Net::Value(Strings{}));
        EXPECT_EQ(props.at("player1-Points"), Net::Value(5)) << "the room's 4, plus one";
        EXPECT_EQ(moves.size(), 6u);
        // The moves wait for the caller; once run, every card lies in the deck, face down.
        EXPECT_EQ(Games::GameBase::GetCard("0-0")->Stack(), Core::RoomTable::Left(*winner).Hand);
        a.game->StartRoutine(a.game->RunSequentially(std::move(moves)));
        for (Cards::Card* card : a.game->Deck->Cards) {
            EXPECT_EQ(card->Stack(), a.game->Deck);
            EXPECT_FALSE(card->IsShown());
        }
    });
}

TEST_F(FrameTest, NotificationsWithoutAKnownStateQueueNothing) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    StartRoom({&a, &b}, 2);
    a.In([&] {
        a.game->holdHumans = true;
        const auto queued = a.game->BufferedStatesQueue.size();
        a.game->OnPropertiesChanged({{"player0-Points", 3}});
        a.game->OnPropertiesChanged({{"state", 99}});
        EXPECT_EQ(a.game->BufferedStatesQueue.size(), queued);
    });
}

TEST_F(FrameTest, AMasterChangeDuringABotTurnLetsTheNewMasterMoveAndRejectsTheOldOnesLateWrite) {
    // The master hears everything three seconds late: its bot move comes after the new
    // master's has been applied.
    Client& a = AddClient("a", 3.0);
    Client& b = AddClient("b");
    StartRoom({&a, &b}, 4);

    // Wait (on b, which hears first) for a bot's turn, then let a go to sleep: the master role
    // goes to b, which moves for the bot; a, three seconds behind, moves too, too late.
    int botStep = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            return b.In([&] {
                Core::Player* current = b.game->CurrentPlayer;
                const auto states = Heard(b, "state");
                // b plays the announced bot turn (the last write it heard) and waits.
                if (current == nullptr || !current->Bot || b.game->HasQueuedState() ||
                    states.empty() || states.back().first != b.game->_step ||
                    states.back().second != Net::Value(static_cast<int>(Tiny::State::Play)))
                    return false;
                botStep = b.game->_step + 1;
                return true;
            });
        },
        30));
    // a plays the bot's turn only after its last card move, and hears of the switch later still.
    RunFor(1.0);
    a.In([&] {
        a.engine->Pause(true);
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return b.room->IsMasterClient(); }, 2));

    ASSERT_TRUE(RunUntil(
        [&] {
            return std::find(a.game->botWrites.begin(), a.game->botWrites.end(), botStep) !=
                   a.game->botWrites.end();
        },
        10))
        << "the old master still believed it was master and wrote late";
    RunFor(4);
    for (Client* c : {&a, &b}) {
        std::vector<std::string> writers;
        for (const auto& write : c->heard) {
            auto step = write.find("step");
            if (step != write.end() && step->second.AsInt() == botStep && write.contains("by"))
                writers.push_back(write.at("by").AsString());
        }
        EXPECT_THAT(writers, testing::ElementsAre("b")) << c->name;
        auto steps = Steps(*c);
        for (size_t i = 0; i < steps.size(); ++i)
            ASSERT_EQ(steps[i], static_cast<int>(i) + 1) << c->name;
    }
}

TEST_F(FrameTest, PointsCountOnceAndEveryClientShowsTheSameScoreWhateverTheDelays) {
    Client& a = AddClient("a");
    Client& b = AddClient("b", 0.05);
    Client& c = AddClient("c", 0.4);
    StartRoom({&a, &b, &c}, 4);
    // d watches from far behind: it hears everything 2.5 s late and runs four frames a second,
    // so by the time it plays an end the others' writes of that end have long reached it.
    Client& d = AddClient("d", 2.5);
    d.frameInterval = 0.25;
    Join(d, "r");
    const int games = 4;
    ASSERT_TRUE(RunUntil([&] { return AllEnded(games); }, 300));
    RunFor(10);

    // Games decided in the room: every applied write back to the first state.
    int decided = 0;
    for (const auto& [step, state] : Heard(a, "state"))
        decided += (step > 0 && state.AsInt() == 0) ? 1 : 0;
    ASSERT_GE(decided, games);

    std::vector<int> reference;
    for (Client* client : {&a, &b, &c, &d}) {
        client->In([&] {
            std::vector<int> shown = PointsShown();
            int total = 0;
            for (size_t s = 0; s < shown.size(); ++s) {
                total += shown[s];
                EXPECT_EQ(shown[s], client->Props().at(Core::Player::PropPoints(s)).AsInt());
            }
            EXPECT_EQ(total, decided) << client->name << ": one point per game";
            if (reference.empty())
                reference = shown;
            EXPECT_EQ(shown, reference) << client->name;
        });
    }
}

TEST_F(FrameTest, AClientThatFindsEverySeatTakenWatchesWithHiddenHandsAndLeaves) {
    // Two seats: one human and a bot, so there is room for one more member but no seat.
    Client& a = AddClient("a");
    StartRoom({&a}, 2);
    RunFor(1);

    Client& watcher = AddClient("w");
    Join(watcher, "r");
    ASSERT_TRUE(RunUntil([&] { return watcher.In([] { return Core::RoomTable::Playing(); }); }, 5));
    const int endsBefore = a.game->endsPlayed;
    ASSERT_TRUE(RunUntil(
        [&] { return watcher.game->endsPlayed >= 1 && a.game->endsPlayed > endsBefore; }, 60));
    watcher.In([&] {
        EXPECT_EQ(Core::RoomTable::Me(), nullptr);
        EXPECT_TRUE(Core::RoomTable::Spectating());
        for (Core::Player* p : Core::RoomTable::Players()) {
            EXPECT_TRUE(p->IsPlaced());
            EXPECT_FALSE(p->Hand->AreCardsShown);
            for (Cards::Card* card : p->Hand->Cards)
                EXPECT_FALSE(card->IsShown());
        }
        watcher.scene.ExitButton->Press();
    });
    ASSERT_TRUE(RunUntil([&] { return watcher.CurrentRoom() == nullptr; }, 5));
    EXPECT_FALSE(watcher.scene.Screen->ActiveSelf());
    const int aEnds = a.game->endsPlayed;
    EXPECT_TRUE(RunUntil([&] { return a.game->endsPlayed > aEnds; }, 60)) << "the game goes on";
}

}  // namespace
