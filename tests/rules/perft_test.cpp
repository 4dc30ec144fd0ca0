#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/games.hpp"

namespace {

using namespace Rules;
using Names = std::vector<std::string>;

// The number of move sequences of the given length from a position. The transitions between
// decisions run by themselves; a game that ends on the way is one sequence.
template <class G>
std::uint64_t Perft(typename G::Position p, int depth) {
    while (!G::Decides(p)) {
        if (G::Starts(p))
            return 1;
        G::AdvanceInPlace(p, 0);
    }
    if (depth == 0)
        return 1;
    std::uint64_t count = 0;
    for (const auto& move : G::Legal(p)) {
        auto next = p;
        G::ApplyInPlace(next, move);
        count += Perft<G>(next, depth - 1);
    }
    return count;
}

template <class G>
std::vector<std::uint64_t> PerftUpTo(const RoomProperties& room, int players, int depth) {
    const auto p = G::FromRoom(room, players);
    std::vector<std::uint64_t> counts;
    for (int d = 1; d <= depth; ++d)
        counts.push_back(Perft<G>(p, d));
    return counts;
}

using Counts = std::vector<std::uint64_t>;

TEST(Perft, CrazyEights) {
    // 5 of diamonds on top. Seat 0 may lay the 5 of clubs, the king of diamonds or the eight of
    // hearts naming any of four suits, or draw (and then play on); seat 1 answers.
    const RoomProperties room{{"state", 2},
                              {"current", 0},
                              {"chosenSuit", 0},
                              {"Board", Names{"1-3"}},
                              {"Hand0", Names{"0-3", "2-6", "1-11", "3-0"}},
                              {"Hand1", Names{"1-5", "0-6"}},
                              {"Deck", Names{"3-5", "2-9"}}};
    EXPECT_EQ(PerftUpTo<CrazyEightsGame>(room, 2, 4), (Counts{7, 39, 151, 446}));

    // Seat 1 holds nothing that fits and nothing is left to draw: it passes. Then seat 0 may
    // go out with its card or pass as well.
    const RoomProperties stuck{{"state", 2},
                               {"current", 1},
                               {"Board", Names{"1-3"}},
                               {"Hand0", Names{"1-4"}},
                               {"Hand1", Names{"0-0", "3-12"}}};
    EXPECT_EQ(PerftUpTo<CrazyEightsGame>(stuck, 2, 2), (Counts{1, 2}));
}

TEST(Perft, MaumauSevensPending) {
    // A seven of hearts counted against seat 0: answer with the seven of clubs or take two.
    // After the penalty the same seat plays on (the jack four ways, the seven, the nine) or
    // passes, since it has already taken.
    const RoomProperties room{{"state", 2},
                              {"current", 0},
                              {"sevens", 1},
                              {"taken", false},
                              {"clockwise", true},
                              {"Board", Names{"2-5"}},
                              {"Hand0", Names{"0-5", "3-9", "2-7"}},
                              {"Hand1", Names{"1-5", "2-0"}},
                              {"Deck", Names{"0-0", "0-1", "0-2", "0-3"}}};
    EXPECT_EQ(PerftUpTo<MaumauGame>(room, 2, 4), (Counts{2, 9, 20, 67}));
}

TEST(Perft, MaumauEightSkipsAndNineTurns) {
    // Four players. An eight skips seat 1, a nine turns play to seat 3.
    const RoomProperties room{{"state", 2},
                              {"current", 0},
                              {"Board", Names{"2-3"}},
                              {"Hand0", Names{"2-6", "2-7", "3-0"}},
                              {"Hand1", Names{"0-0"}},
                              {"Hand2", Names{"0-1"}},
                              {"Hand3", Names{"0-2"}},
                              {"Deck", Names{"1-0", "1-1", "1-2"}}};
    const auto p = MaumauGame::FromRoom(room, 4);
    auto after = [&](const char* card) {
        auto q = Maumau::Apply(p, {Maumau::MoveKind::Drop, ParseCard(card)});
        while (!q.InPlay())
            q = Maumau::Advance(q);
        return q.current;
    };
    EXPECT_EQ(after("2-6"), 2);
    EXPECT_EQ(after("2-7"), 3);
    EXPECT_EQ(PerftUpTo<MaumauGame>(room, 4, 3), (Counts{3, 5, 5}));
}

TEST(Perft, Sevens) {
    // Two players with two cards each. Seat 1's seven takes a trick away from the leader, who may
    // then continue with a seven or give up.
    const RoomProperties room{{"state", 3},
                              {"current", 0},
                              {"first", 0},
                              {"Hand0", Names{"0-5", "2-12"}},
                              {"Hand1", Names{"3-5", "1-8"}}};
    EXPECT_EQ(PerftUpTo<SevensGame>(room, 2, 5), (Counts{2, 4, 5, 5, 5}));
}

TEST(Perft, Tablanet) {
    // The five of hearts captures the five of clubs, three and two, or all three; the eight of
    // spades captures five and three; either may also be given.
    const RoomProperties room{{"state", 3},
                              {"current", 0},
                              {"first", 0},
                              {"Board", Names{"0-3", "1-1", "2-0"}},
                              {"Hand0", Names{"2-3", "3-6"}},
                              {"Hand1", Names{"0-11", "1-3"}}};
    EXPECT_EQ(PerftUpTo<TablanetGame>(room, 2, 3), (Counts{6, 24, 45}));
}

TEST(Perft, Remi) {
    // The deck's first and last cards and the board's top card, then a discard of either hand
    // card but the one taken from the board; with all cards in the hands the turn passes to
    // the discard.
    const RoomProperties room{{"state", 2},
                              {"current", 0},
                              {"Deck", Names{"0-0", "0-1", "0-2"}},
                              {"Board", Names{"1-0"}},
                              {"Hand0", Names{"2-0"}},
                              {"Hand1", Names{"2-1"}}};
    EXPECT_EQ(PerftUpTo<RemiGame>(room, 2, 3), (Counts{3, 5, 15}));
    const RoomProperties empty{
        {"state", 2}, {"current", 1}, {"Hand0", Names{"2-0"}}, {"Hand1", Names{"2-1", "2-5"}}};
    EXPECT_EQ(PerftUpTo<RemiGame>(empty, 2, 3), (Counts{1, 2, 2}));
}

}  // namespace
