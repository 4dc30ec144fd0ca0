#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/games.hpp"

namespace {

using namespace Rules;

// The piles of a position by place, as lists of cards.
struct Piles {
    std::vector<Card> deck, board;
    std::vector<std::vector<Card>> hands, teams;

    template <class P>
    explicit Piles(const P& p)
        : deck(p.deck.begin(), p.deck.end()), board(p.board.begin(), p.board.end()) {
        for (int seat = 0; seat < p.players; ++seat)
            hands.emplace_back(p.HandOf(seat).begin(), p.HandOf(seat).end());
        for (int team = 0; team < 2; ++team)
            teams.emplace_back(p.teams.Of(team).begin(), p.teams.Of(team).end());
    }

    std::vector<Card>& At(PileRef place) {
        switch (place.kind) {
            case PileRef::Kind::Deck:
                return deck;
            case PileRef::Kind::Board:
                return board;
            case PileRef::Kind::Hand:
                return hands.at(place.index);
            case PileRef::Kind::Team:
                return teams.at(place.index);
            case PileRef::Kind::Meld:
                break;
        }
        return deck;
    }

    static std::vector<Card> Sorted(std::vector<Card> cards) {
        std::sort(cards.begin(), cards.end());
        return cards;
    }
    // The same cards in every place, in any order (a shuffle reorders the deck).
    bool SameCardsAs(const Piles& other) const {
        auto same = [](const std::vector<Card>& a, const std::vector<Card>& b) {
            return Sorted(a) == Sorted(b);
        };
        if (!same(deck, other.deck) || !same(board, other.board))
            return false;
        for (std::size_t i = 0; i < hands.size(); ++i)
            if (!same(hands[i], other.hands[i]))
                return false;
        for (std::size_t i = 0; i < teams.size(); ++i)
            if (!same(teams[i], other.teams[i]))
                return false;
        return true;
    }
};

// Bots play whole games; at every transition the moves, made one by one on the piles before
// (each card taken from where it lies, put where it goes), give the piles after, and where a
// move puts a card on a hand or the board it lands where the position puts it.
template <class G>
void MovesMakeEveryTransition(int players, int seeds) {
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(std::string(G::kCode) + " players " + std::to_string(players) + " seed " +
                     std::to_string(seed));
        auto p = G::Initial(players);
        BotContext bots(seed);
        int started = 0;
        while (started <= 2) {
            if (G::Decides(p)) {
                G::ApplyInPlace(p, G::Bot(p, bots));
                continue;
            }
            const auto before = p;
            const bool starts = G::Starts(p);
            started += starts;
            CardMoves moves;
            G::AdvanceMoving(p, starts ? bots.random.Next() : 0, moves);
            Piles piles(before);
            for (const CardMove& move : moves.All()) {
                auto& from = piles.At(move.from);
                const auto at = std::find(from.begin(), from.end(), move.card);
                ASSERT_NE(at, from.end()) << CardName(move.card) << " is not where it moves from"
                                          << " in state " << before.state;
                from.erase(at);
                piles.At(move.to).push_back(move.card);
            }
            ASSERT_TRUE(piles.SameCardsAs(Piles(p))) << "after state " << before.state;
            const Piles expected(p);
            ASSERT_EQ(piles.board, expected.board) << "after state " << before.state;
            ASSERT_EQ(piles.hands, expected.hands) << "after state " << before.state;
        }
    }
}

TEST(CardMoves, SevensMovesMakeEveryTransitionTeamPilesIncluded) {
    for (int players : {2, 4})
        MovesMakeEveryTransition<SevensGame>(players, 20);
}

TEST(CardMoves, TablanetMovesMakeEveryTransitionTeamPilesIncluded) {
    for (int players : {2, 4})
        MovesMakeEveryTransition<TablanetGame>(players, 20);
}

// A Tablanet deal goes three cards at a time, leader first, twice round the table.
TEST(CardMoves, TablanetDealsInPacketsFromTheLeader) {
    auto p = Tablanet::Initial(4);
    p.first = 2;
    p = Tablanet::Advance(Tablanet::Advance(p, 5));  // seed, then shuffle and board
    ASSERT_EQ(p.GetState(), Tablanet::State::Deal);
    CardMoves moves;
    Tablanet::AdvanceInPlace(p, 0, &moves);
    ASSERT_EQ(moves.Size(), 24u);
    std::vector<int> seats;
    for (std::size_t i = 0; i < moves.Size(); i += 3)
        seats.push_back(moves[i].to.index);
    EXPECT_EQ(seats, (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1}));
}

}  // namespace
