/*
 * Chooses a bot's card from its hand and the board, working with positions in the hand rather than
 * with the cards themselves. GetBotPlay covers an ordinary turn and picks one of three helpers,
 * depending on whether the board is empty and which team holds the trick. GetBotLeaderMove covers
 * the leader's choice between continuing a trick and giving it up.
 */
#include "rules/sevens/bot_rules.hpp"

#include <stdexcept>
#include <vector>

namespace Rules::Sevens {

using Cards::CardRank;

namespace {

std::optional<size_t> FirstOfRank(std::span<const RuleCard> cards, CardRank rank) {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].rank == rank)
            return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<size_t> BotRules::GetBotStartingCard(std::span<const RuleCard> cards) {
    struct Group {
        CardRank rank;
        size_t first;
        size_t count;
    };
    // Groups in the order their rank first occurs.
    std::vector<Group> groups;
    // One pass counts each rank and remembers where it first occurred. For King, Ace, Ace, King
    // the groups are King (first 0, count 2) and Ace (first 1, count 2).
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].rank == CardRank::Seven)
            continue;
        bool found = false;
        for (auto& group : groups) {
            if (group.rank == cards[i].rank) {
                ++group.count;
                found = true;
                break;
            }
        }
        if (!found)
            groups.push_back({cards[i].rank, i, 1});
    }
    // The last of the largest groups, as a stable ascending sort by size would leave it.
    const Group* best = nullptr;
    for (const auto& group : groups) {
        // The >= lets a later group win a tie, so in the example above Ace replaces King and the
        // result is 1.
        if (!best || group.count >= best->count)
            best = &group;
    }
    if (!best)
        return std::nullopt;
    return best->first;
}

std::optional<size_t> BotRules::GetBotValuableCard(std::span<const RuleCard> cards) {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (TrickRules::IsValuableCard(cards[i]))
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> BotRules::GetBotCardForWin(std::span<const RuleCard> cards,
                                                 CardRank firstBoardCardRank) {
    if (auto same = FirstOfRank(cards, firstBoardCardRank))
        return same;
    return FirstOfRank(cards, CardRank::Seven);
}

size_t BotRules::GetBotPlay(std::span<const RuleCard> hand, std::span<const RuleCard> board,
                            int firstSeat, int botSeat, int players) {
    if (hand.empty())
        throw std::invalid_argument("GetBotPlay: the hand is empty");
    std::optional<size_t> choice;
    if (board.empty()) {
        choice = GetBotStartingCard(hand);
    } else {
        const int holder = *TrickRules::GetRoundWinner(board, firstSeat, players);
        if (TrickRules::TeamOf(holder) == TrickRules::TeamOf(botSeat))
            choice = GetBotValuableCard(hand);
        else
            choice = GetBotCardForWin(hand, board.front().rank);
    }
    // Reached without a choice by a lead from Sevens only, by a hand with no valuable to feed, or
    // by one that cannot match or cut the trick. The hand is not empty here, so the subtraction
    // cannot wrap around.
    return choice.value_or(hand.size() - 1);
}

std::optional<size_t> BotRules::GetBotLeaderMove(std::span<const RuleCard> hand,
                                                 std::span<const RuleCard> board,
                                                 const std::function<double()>& draw) {
    if (board.empty())
        throw std::invalid_argument("GetBotLeaderMove: the board is empty");
    if (auto same = FirstOfRank(hand, board.front().rank))
        return same;
    if (auto seven = FirstOfRank(hand, CardRank::Seven)) {
        // The draw happens only when no card matches the rank led and a Seven is held, so other
        // hands leave the random sequence where it was. Exactly 0.5 gives the trick up.
        if (draw() > 0.5)
            return seven;
    }
    return std::nullopt;
}

}  // namespace Rules::Sevens
