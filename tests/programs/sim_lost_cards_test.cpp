/*
 * Checks how the desync checker counts lost cards when some of them lie in team piles. Each test
 * builds a property set with a known place for every card, and Lost looks up the game's pile keys
 * and deck size and runs the count on it. Intact tables must give 0; tables spoiled in one known
 * way must give the exact number and say what is wrong.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/desync_checker.hpp"
#include "sim/sim_game_table.hpp"

namespace {

using Strings = Net::Value::Strings;

// A 52-card deck dealt to a four-player Tablanet table: hands, board and deck, with the team
// piles holding what was captured so far.
Net::PropertySet TablanetTable() {
    std::vector<std::string> deck;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank)
            deck.push_back(std::to_string(suit) + "-" + std::to_string(rank));
    // Takes from the front and removes what it took, so no card can be dealt twice.
    auto take = [&](std::size_t n) {
        Strings cards(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
        deck.erase(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
        return cards;
    };
    Net::PropertySet props;
    for (int seat = 0; seat < 4; ++seat)
        props["Hand" + std::to_string(seat)] = take(3);
    props["Board"] = take(4);
    props["Pile0"] = take(9);
    props["Pile1"] = take(5);
    // The rest of the deck: 52 less 12 in hands, 4 on the board and 14 in piles leaves 22.
    props["Deck"] = take(deck.size());
    return props;
}

// The pile keys are always asked for four seats, and what receives the checker's explanation.
int Lost(const Net::PropertySet& props, const std::string& game, std::string& what) {
    const Sim::SimGameTable::Entry* entry = Sim::SimGameTable::Find(game);
    EXPECT_NE(entry, nullptr) << game;
    return Sim::DesyncChecker::LostCards(props, Sim::DesyncChecker::CardPileKeys(*entry, 4),
                                         entry->deckSize, what);
}

TEST(SimLostCards, CardsCapturedIntoTeamPilesAreNotLost) {
    std::string what;
    EXPECT_EQ(Lost(TablanetTable(), "tbl", what), 0) << what;

    // Sevens plays 32 cards: its team piles count too.
    Net::PropertySet sevens;
    Strings pile0, pile1, hand;
    // 12, 8 and 12 cards make up the 32. The other hands, the board and the deck are absent from
    // the set, which must not count as a loss.
    for (int i = 0; i < 32; ++i)
        (i < 12 ? pile0 : i < 20 ? pile1 : hand).push_back("c" + std::to_string(i));
    sevens["Pile0"] = pile0;
    sevens["Pile1"] = pile1;
    sevens["Hand2"] = hand;
    EXPECT_EQ(Lost(sevens, "sdm", what), 0) << what;
}

TEST(SimLostCards, ARealLossInATeamGameIsStillCaught) {
    struct Case {
        const char* name;
        void (*spoil)(Net::PropertySet&);
        int lost;
        const char* told;
    };
    // A card present twice counts as one lost just like a missing one, so copying the four board
    // cards into a pile gives 4 although nothing has gone.
    const Case cases[] = {
        {"a captured card vanishes",
         [](Net::PropertySet& p) {
             Strings pile = p["Pile0"].AsStrings();
             pile.pop_back();
             p["Pile0"] = pile;
         },
         1, "1 missing"},
        {"a hand card is also in a team pile",
         [](Net::PropertySet& p) {
             Strings pile = p["Pile1"].AsStrings();
             pile.push_back(p["Hand2"].AsStrings().front());
             p["Pile1"] = pile;
         },
         1, "2 times"},
        {"a team pile is gone", [](Net::PropertySet& p) { p.erase("Pile1"); }, 5, "5 missing"},
        {"the board is captured twice over",
         [](Net::PropertySet& p) {
             Strings pile = p["Pile0"].AsStrings();
             for (const std::string& card : p["Board"].AsStrings())
                 pile.push_back(card);
             p["Pile0"] = pile;
         },
         4, "2 times"},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so one spoiling does not add to the next.
        Net::PropertySet props = TablanetTable();
        c.spoil(props);
        std::string what;
        EXPECT_EQ(Lost(props, "tbl", what), c.lost) << c.name;
        EXPECT_NE(what.find(c.told), std::string::npos) << c.name << ": " << what;
    }
}

}  // namespace
