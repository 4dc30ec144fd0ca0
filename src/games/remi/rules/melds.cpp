/*
 * Judges cards by suit and rank alone: what forms a meld, what a meld can take, what to discard
 * and whose hand is lowest. AsMeld is the test for a finished meld, and LayOff runs it again with
 * the new card added. MeldsIn searches a hand by itself and returns positions, which hold as long
 * as the hand keeps its order. Fits joins both searches, DiscardChoice ranks by HasPartner, and
 * LowestHand compares HandValue. Nothing is stored between calls.
 */
#include "games/remi/rules/melds.hpp"

#include <algorithm>
#include <cstdlib>

#include "cards/card_suit.hpp"

namespace Games::Remi {

namespace {

bool ByRunValue(const MeldCard& a, const MeldCard& b) {
    return Melds::RunValue(a.rank) < Melds::RunValue(b.rank);
}

}  // namespace

// Ranks count from two at 0, with the ace last: a king at 11 gives 13, while the ace is moved
// below the two.
int Melds::RunValue(Cards::CardRank rank) {
    return rank == Cards::CardRank::Ace ? 1 : static_cast<int>(rank) + 2;
}

std::optional<std::vector<MeldCard>> Melds::AsMeld(std::span<const MeldCard> cards) {
    if (cards.size() < 3)
        return std::nullopt;
    std::vector<MeldCard> meld(cards.begin(), cards.end());
    const bool oneRank = std::all_of(meld.begin(), meld.end(),
                                     [&](const MeldCard& c) { return c.rank == meld[0].rank; });
    // One deck: cards of one rank differ in suit.
    if (oneRank)
        return meld.size() <= 4 ? std::optional(meld) : std::nullopt;
    const bool oneSuit = std::all_of(meld.begin(), meld.end(),
                                     [&](const MeldCard& c) { return c.suit == meld[0].suit; });
    if (!oneSuit)
        return std::nullopt;
    // Sorting puts a run in table order and brings gaps and repeats side by side. Hearts 3, ace, 2
    // become 1, 2, 3 and pass; queen, king, ace become 1, 12, 13 and fail at the first step.
    std::sort(meld.begin(), meld.end(), ByRunValue);
    for (std::size_t i = 1; i < meld.size(); ++i)
        if (RunValue(meld[i].rank) != RunValue(meld[i - 1].rank) + 1)
            return std::nullopt;
    return meld;
}

std::optional<std::vector<MeldCard>> Melds::LayOff(std::span<const MeldCard> meld,
                                                   const MeldCard& card) {
    // Without this test two loose cards such as 5 and 6 of a suit would take a 7 and pass as a
    // lay-off.
    if (AsMeld(meld) == std::nullopt)
        return std::nullopt;
    std::vector<MeldCard> grown(meld.begin(), meld.end());
    grown.push_back(card);
    return AsMeld(grown);
}

std::vector<std::vector<int>> Melds::MeldsIn(std::span<const MeldCard> hand) {
    std::vector<std::vector<int>> found;
    const int size = static_cast<int>(hand.size());
    // Sets: every three and the four of a rank.
    for (int rank = 0; rank < Cards::kRankCount; ++rank) {
        std::vector<int> same;
        for (int i = 0; i < size; ++i)
            if (static_cast<int>(hand[static_cast<std::size_t>(i)].rank) == rank)
                same.push_back(i);
        if (same.size() >= 3)
            found.push_back(same);
        // Four of a rank give five entries: the whole set and, leaving out one card at a time,
        // four sets of three.
        if (same.size() == 4)
            for (std::size_t skip = 0; skip < 4; ++skip) {
                std::vector<int> three = same;
                three.erase(three.begin() + static_cast<std::ptrdiff_t>(skip));
                found.push_back(three);
            }
    }
    // Runs: per suit, every stretch of three or more consecutive values.
    for (int suit = 0; suit < Cards::kSuitCount; ++suit) {
        std::vector<int> at(14, -1);  // by run value
        for (int i = 0; i < size; ++i) {
            const MeldCard& c = hand[static_cast<std::size_t>(i)];
            if (static_cast<int>(c.suit) == suit)
                at[static_cast<std::size_t>(RunValue(c.rank))] = i;
        }
        for (int low = 1; low <= 11; ++low)
            for (int high = low + 2; high <= 13; ++high) {
                std::vector<int> run;
                for (int v = low; v <= high && at[static_cast<std::size_t>(v)] >= 0; ++v)
                    run.push_back(at[static_cast<std::size_t>(v)]);
                // A gap ends the search from this low end, as a longer run would cross the same
                // gap. Values 4, 5, 6, 7 yield 4-6, 4-7 and 5-7.
                if (static_cast<int>(run.size()) != high - low + 1)
                    break;
                found.push_back(run);
            }
    }
    // Equal lengths keep the order found: sets by rank before runs by suit.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return found;
}

bool Melds::HasPartner(std::span<const MeldCard> hand, int at) {
    const MeldCard& card = hand[static_cast<std::size_t>(at)];
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (static_cast<int>(i) == at)
            continue;
        const MeldCard& other = hand[i];
        if (other.rank == card.rank)
            return true;
        // The neighbour must be one step away: a 5 and a 7 do not count, nor do king and ace, 12
        // apart.
        if (other.suit == card.suit && std::abs(RunValue(other.rank) - RunValue(card.rank)) == 1)
            return true;
    }
    return false;
}

bool Melds::Fits(std::span<const MeldCard> hand, const MeldCard& card,
                 std::span<const std::vector<MeldCard>> melds) {
    for (const std::vector<MeldCard>& meld : melds)
        if (LayOff(meld, card))
            return true;
    std::vector<MeldCard> with(hand.begin(), hand.end());
    with.push_back(card);
    const int at = static_cast<int>(hand.size());
    for (const std::vector<int>& meld : MeldsIn(with))
        if (std::find(meld.begin(), meld.end(), at) != meld.end())
            return true;
    return false;
}

bool Melds::LeavesADiscard(int handSize, std::span<const int> played, std::optional<int> keep) {
    // The rule bites with a single card left: of 4 cards, playing 3 is refused when the fourth is
    // `keep`. Playing 3 of 3 passes, since an empty hand needs no discard.
    if (handSize - static_cast<int>(played.size()) != 1 || !keep)
        return true;
    return std::find(played.begin(), played.end(), *keep) != played.end();
}

int Melds::DiscardChoice(std::span<const MeldCard> hand, std::optional<int> keep, int repeats) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(hand.size()); ++i)
        if (keep != i)
            order.push_back(i);
    if (order.empty())
        return -1;
    // Cards without a partner first, each group from its highest card; ties in hand order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool aAlone = !HasPartner(hand, a);
        const bool bAlone = !HasPartner(hand, b);
        // A king and a 2 without partners come before a pair of nines, so the order is king, 2, 9,
        // 9.
        if (aAlone != bAlone)
            return aAlone;
        return RunValue(hand[static_cast<std::size_t>(a)].rank) >
               RunValue(hand[static_cast<std::size_t>(b)].rank);
    });
    // Wraps round after the last candidate: with 3 candidates, 4 repeats pick the second.
    return order[static_cast<std::size_t>(repeats) % order.size()];
}

int Melds::HandValue(std::span<const MeldCard> hand) {
    int value = 0;
    for (const MeldCard& card : hand)
        value += std::min(RunValue(card.rank), 10);
    return value;
}

int Melds::LowestHand(std::span<const std::vector<MeldCard>> hands, int first) {
    const int seats = static_cast<int>(hands.size());
    int best = first;
    // Starts after `first` and wraps: with 4 seats and `first` 2 it visits 3, 0, 1. The strict
    // comparison leaves a tie with the seat met earlier.
    for (int i = 1; i < seats; ++i) {
        const int seat = (first + i) % seats;
        if (HandValue(hands[static_cast<std::size_t>(seat)]) <
            HandValue(hands[static_cast<std::size_t>(best)]))
            best = seat;
    }
    return best;
}

}  // namespace Games::Remi
