#include <gtest/gtest.h>

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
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
    EXPECT_EQ(StateOf(took), S(State::Take));
    EXPECT_EQ(took.at("Hand1"), Net::Value(Strings{"1-1", "3-0"}));
    EXPECT_EQ(took.at("Deck"), Net::Value(Strings{"2-0", "2-1"}));
    EXPECT_EQ(took.at("Board"), Net::Value(Strings{"2-2"}));
    EXPECT_EQ(took.at("current"), Net::Value(2));
    // The bot on seat 2 takes the deck's first card at once.
    const Net::PropertySet& next = Write(a, 2);
    EXPECT_EQ(StateOf(next), S(State::Took));
    EXPECT_EQ(next.at("dropCard"), Net::Value("2-0"));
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
    EXPECT_EQ(took.at("current"), Net::Value(1));
    a.In([&] {
        EXPECT_FALSE(a.game->Timer->Running());
        EXPECT_FALSE(a.game->AltActionButton->Owner().ActiveInHierarchy());
    });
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
    EXPECT_EQ(took.at("current"), Net::Value(0));
    EXPECT_FALSE(took.contains("Hand1"));
    EXPECT_EQ(a.Props().at("Hand1"), Net::Value(Strings{"1-1"}));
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

class ReservedStateTest : public RemiGameTest, public ::testing::WithParamInterface<State> {};

TEST_P(ReservedStateTest, IsRefusedAndNothingIsQueued) {
    ClientT& a = Resume(2, GetParam(),
                        {{"current", 1},
                         {"Deck", Strings{"3-0"}},
                         {"Board", Strings{"2-0"}},
                         {"Hand0", Strings{"1-0"}},
                         {"Hand1", Strings{"1-1"}}});
    RunFor(3);
    EXPECT_EQ(WriteOfStep(a, kStep + 1), nullptr);
    a.In([&] { EXPECT_TRUE(a.game->BufferedStatesQueue.empty()); });
}

INSTANTIATE_TEST_SUITE_P(States, ReservedStateTest, ::testing::Values(State::Play, State::Played));

// Several clients and latency: the cycle of takes runs on past the point where every card is in
// a hand, with every card in exactly one pile and every client showing the room.
TEST_F(RemiGameTest, TakesWithSeveralClientsAndLatencyStayInStep) {
    ClientT& a = AddClient("a");
    ClientT& b = AddClient("b");
    ClientT& c = AddClient("c");
    StartRoom({&a, &b, &c}, 4);
    auto everyCardOnce = [&] {
        for (auto& client : clients) {
            const auto count = CardCount(client->Props(), 4);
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
            return a.Props().at("step").AsInt() >= 80 || HasFailure();
        },
        600));
    ASSERT_FALSE(HasFailure());
    // All 52 cards have been taken into the hands by now.
    EXPECT_TRUE(a.Props().at("Deck").AsStrings().empty());
    EXPECT_TRUE(a.Props().at("Board").AsStrings().empty());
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
        60));
    for (auto& client : clients) {
        client->In([&] {
            for (Core::Player* p : Core::Rum::Players())
                EXPECT_EQ(Net::Value(Names(p->Hand)),
                          client->Props().at("Hand" + std::to_string(p->Seat)))
                    << client->name;
            EXPECT_EQ(Net::Value(client->game->CurrentPlayer->Seat), client->Props().at("current"));
        });
    }
}

}  // namespace
