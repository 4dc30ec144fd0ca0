#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rules/games.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using namespace Rules;
using Names = std::vector<std::string>;

// A room no client would write: any state, any seat on turn, the cards dealt at random over the
// piles (some left out, now and then one twice), payloads that may name any card.
RoomProperties RandomRoom(Utils::SubtractiveRandom& random, int players, int states) {
    static const char* const piles[] = {"Deck",  "Board", "Hand0", "Hand1",
                                        "Hand2", "Hand3", "Pile0", "Pile1"};
    std::array<Names, 8> dealt;
    for (int card = 0; card < kFullDeck; ++card) {
        const int to = random.Next(10);
        if (to < 8)
            dealt[static_cast<std::size_t>(to)].push_back(CardName(static_cast<Card>(card)));
    }
    if (random.Next(8) == 0 && !dealt[0].empty())
        dealt[1].push_back(dealt[0].front());
    RoomProperties room;
    for (std::size_t i = 0; i < dealt.size(); ++i)
        room[piles[i]] = dealt[i];
    const auto anyCard = [&] { return CardName(static_cast<Card>(random.Next(kFullDeck))); };
    room["state"] = random.Next(states);
    room["current"] = random.Next(players);
    room["first"] = random.Next(players);
    room["last"] = random.Next(players);
    room["step"] = random.Next(1000);
    room["sevens"] = random.Next(4);
    room["taken"] = random.Next(2) == 1;
    room["clockwise"] = random.Next(2) == 1;
    room["chosenSuit"] = random.Next(4);
    room["jackSuit"] = random.Next(4);
    room["dropCard"] = anyCard();
    room["card"] = anyCard();
    room["handCard"] = anyCard();
    room["boardCards"] = Names{anyCard(), anyCard()};
    room["seed"] = random.Next();
    return room;
}

template <class G>
int CardsIn(const typename G::Position& p) {
    int count = 0;
    G::ForEachPile(p, [&](const Pile& pile) { count += pile.Size(); });
    return count;
}

// Whatever the room, the rules read it or refuse it, and from a room they read, decisions and
// transitions either go on or refuse with an error: nothing crashes, no card appears or
// disappears.
template <class G>
void SurviveRandomRooms(int states) {
    Utils::SubtractiveRandom random(17);
    int read = 0, refused = 0, stepped = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int players = random.Next(2) == 0 ? 2 : 4;
        const RoomProperties room = RandomRoom(random, players, states);
        typename G::Position p;
        try {
            p = G::FromRoom(room, players);
        } catch (const RoomError&) {
            ++refused;
            continue;
        }
        ++read;
        const int cards = CardsIn<G>(p);
        BotContext bots(trial);
        for (int step = 0; step < 60; ++step) {
            try {
                if (G::Decides(p)) {
                    const auto legal = G::Legal(p);
                    if (legal.empty())
                        break;
                    const auto& move = legal[static_cast<std::size_t>(
                        random.Next(static_cast<int>(legal.size())))];
                    ASSERT_TRUE(G::IsLegal(p, move));
                    G::ApplyInPlace(p, move);
                } else {
                    G::AdvanceInPlace(p, random.Next());
                }
                ++stepped;
            } catch (const std::invalid_argument&) {
                break;  // a RoomError, or a rule function refusing what no client writes
            }
            ASSERT_EQ(CardsIn<G>(p), cards) << G::kCode << " trial " << trial << " step " << step;
        }
    }
    EXPECT_GT(read, 100) << G::kCode;
    EXPECT_GT(refused, 10) << G::kCode;
    EXPECT_GT(stepped, 1000) << G::kCode;
}

TEST(RandomRooms, AreReadOrRefusedAndPlayedOnWithoutLosingACard) {
    SurviveRandomRooms<CrazyEightsGame>(9);
    SurviveRandomRooms<MaumauGame>(10);
    SurviveRandomRooms<SevensGame>(10);
    SurviveRandomRooms<TablanetGame>(8);
    SurviveRandomRooms<RemiGame>(8);
}

}  // namespace
