/*
 * Finds what a hand card takes by searching bit masks over board positions, bit i standing for
 * board[i]. Captures runs the recursion of From and Extend once per value of the card, and both
 * runs fill one shared set of groups. Unions then joins groups that share no card, and the capture
 * test filters the result. Selected turns a mask back into cards.
 */
#include "rules/tablanet/captures.hpp"

#include <algorithm>
#include <set>

#include "rules/tablanet/capture_rules.hpp"
#include "rules/team_piles.hpp"

namespace Rules::Tablanet {

namespace {

struct GroupSearch {
    const Pile& board;
    int target;
    std::set<std::uint64_t>& groups;

    void From(int index, std::uint64_t mask, int sum, bool elevenUsed) {
        for (int i = index; i < board.Size(); ++i) {
            const bool ace = RankOf(board[i]) == Cards::CardRank::Ace;
            const int value = CaptureRules::CardValueAceOne(RankOf(board[i]));
            // An ace branches twice, as 1 and, while this path has no 11 yet, as 11: two aces
            // reach a target of 12 as 1 + 11.
            Extend(i, mask, sum + value, elevenUsed);
            if (ace && !elevenUsed)
                Extend(i, mask, sum + 11, true);
        }
    }

    void Extend(int i, std::uint64_t mask, int sum, bool elevenUsed) {
        // The shift needs i below 64. Going on from i + 1 keeps a card from entering the same
        // group twice.
        const std::uint64_t with = mask | (std::uint64_t{1} << i);
        if (sum == target)
            groups.insert(with);
        else if (sum < target)
            From(i + 1, with, sum, elevenUsed);
    }
};

void Unions(const std::vector<std::uint64_t>& groups, std::size_t start, std::uint64_t mask,
            std::set<std::uint64_t>& unions) {
    for (std::size_t j = start; j < groups.size(); ++j) {
        if (groups[j] & mask)
            continue;
        const std::uint64_t with = mask | groups[j];
        // A union already reached through other groups is not extended a second time.
        if (unions.insert(with).second)
            Unions(groups, j + 1, with, unions);
    }
}

}  // namespace

Pile Selected(const Pile& board, std::uint64_t mask) {
    Pile selected;
    for (int i = 0; i < board.Size(); ++i)
        if (mask & (std::uint64_t{1} << i))
            selected.PushBack(board[i]);
    return selected;
}

std::vector<std::uint64_t> Captures(Card handCard, const Pile& board) {
    const Cards::CardRank rank = RankOf(handCard);
    std::set<std::uint64_t> groups;
    for (int target :
         {CaptureRules::CardValueAceOne(rank), CaptureRules::CardValueAceAsEleven(rank)})
        GroupSearch{board, target, groups}.From(0, 0, 0, false);
    std::set<std::uint64_t> unions;
    Unions({groups.begin(), groups.end()}, 0, 0, unions);
    std::vector<std::uint64_t> captures;
    for (std::uint64_t mask : unions)
        if (CaptureRules::CanCapture(FaceOf(handCard), Faces(Selected(board, mask))))
            captures.push_back(mask);
    return captures;
}

}  // namespace Rules::Tablanet
