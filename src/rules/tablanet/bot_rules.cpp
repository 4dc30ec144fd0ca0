/*
 * Chooses a computer player's move in Tablanet: a hurried give of the first card, else the
 * best-scoring capture, else the cheapest card to give away. Captures are searched on plain card
 * values, and FindForValue turns each value back into a concrete board card, preferring the two
 * cards with special points. Scoring and values come from CaptureRules. Results are positions in
 * the lists passed in, so the caller must not reorder those lists before using them.
 */
#include "rules/tablanet/bot_rules.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "algorithms/algorithms.hpp"

namespace Rules::Tablanet {

using Algorithms::Algorithms;
using Cards::CardRank;

namespace {

// The board card a group value stands for, still in `remaining` (positions into the board).
std::optional<size_t> FindForValue(int value, const std::vector<size_t>& remaining,
                                   std::span<const RuleCard> board) {
    // The result is a place in `remaining`, not a board position; the caller has to look it up
    // there.
    const auto first = [&](auto&& matches) -> std::optional<size_t> {
        for (size_t k = 0; k < remaining.size(); ++k) {
            if (matches(board[remaining[k]]))
                return k;
        }
        return std::nullopt;
    };
    if (value == 1 || value == 11)
        return first([](const RuleCard& c) { return c.rank == CardRank::Ace; });
    // Any two fits the value, but only the Two of Clubs scores, so it is taken first. The Ten of
    // Diamonds goes ahead of other tens below for the same reason, 2 points against 1.
    if (value == 2) {
        if (auto small = first([](const RuleCard& c) { return CaptureRules::IsSmall(c); }))
            return small;
    }
    if (value == 10) {
        if (auto big = first([](const RuleCard& c) { return CaptureRules::IsBig(c); }))
            return big;
    }
    return first([value](const RuleCard& c) {
        return c.rank != CardRank::Ace && CaptureRules::CardValueAceOne(c) == value;
    });
}

}  // namespace

size_t BotRules::GetBotGiveMove(std::span<const RuleCard> handCards) {
    if (handCards.empty())
        throw std::invalid_argument("GetBotGiveMove: the hand is empty");
    const auto lowest = [&](bool skipSpecial) -> std::optional<size_t> {
        std::optional<size_t> best;
        for (size_t i = 0; i < handCards.size(); ++i) {
            const auto& card = handCards[i];
            if (skipSpecial && (CaptureRules::IsSmall(card) || CaptureRules::IsBig(card)))
                continue;
            // The strict comparison keeps the earlier card on a tie. From Two of Clubs, King, Ace
            // the first search skips the two and picks the ace, 11 against 14.
            if (!best || CaptureRules::CardValueAceAsEleven(card) <
                             CaptureRules::CardValueAceAsEleven(handCards[*best]))
                best = i;
        }
        return best;
    };
    if (auto ordinary = lowest(true))
        return *ordinary;
    // Reached when the hand holds nothing but the two special cards. The hand is not empty, so the
    // result has a value.
    return *lowest(false);
}

std::optional<TakeMove> BotRules::GetBotTakeMove(std::span<const RuleCard> handCards,
                                                 std::span<const RuleCard> boardCards) {
    // The Ten of Diamonds and the Two of Clubs stand for their ranks; each rank is tried once.
    std::vector<size_t> candidates;
    const auto add = [&](size_t i) {
        for (size_t c : candidates) {
            if (handCards[c].rank == handCards[i].rank)
                return;
        }
        candidates.push_back(i);
    };
    // The order of these three loops matters: `add` drops a rank already present, so the Ten of
    // Diamonds and the Two of Clubs must go in before other cards of their ranks. Otherwise a
    // plain ten could stand for the rank and lose a point.
    for (size_t i = 0; i < handCards.size(); ++i) {
        if (CaptureRules::IsBig(handCards[i]))
            add(i);
    }
    for (size_t i = 0; i < handCards.size(); ++i) {
        if (CaptureRules::IsSmall(handCards[i]))
            add(i);
    }
    for (size_t i = 0; i < handCards.size(); ++i)
        add(i);

    std::vector<int> v;
    v.reserve(boardCards.size());
    for (const auto& card : boardCards)
        v.push_back(CaptureRules::CardValueAceOne(card));
    const bool hasAce = std::find(v.begin(), v.end(), 1) != v.end();
    const std::vector<int> w =
        hasAce ? CaptureRules::GetItemsWithOneAceAsEleven(v) : std::vector<int>{};

    std::optional<TakeMove> best;
    int bestScore = 0;
    size_t bestCount = 0;
    std::vector<RuleCard> scored;
    for (size_t candidate : candidates) {
        const auto& card = handCards[candidate];
        std::vector<int> values{CaptureRules::CardValueAceOne(card)};
        if (card.rank == CardRank::Ace)
            values.push_back(11);
        for (int g : values) {
            for (int pass = 0; pass < 2; ++pass) {
                // The second pass counts one board ace as 11. It needs such an ace, and a group
                // adding up to less than 10 has no room for an 11.
                if (pass == 1 && (!hasAce || g < 10))
                    continue;
                const auto& a = pass == 0 ? v : w;
                std::vector<size_t> remaining(boardCards.size());
                for (size_t k = 0; k < remaining.size(); ++k)
                    remaining[k] = k;
                std::vector<size_t> taken;
                for (const auto& group : Algorithms::KSubsets(a, g)) {
                    for (int x : group) {
                        if (auto k = FindForValue(x, remaining, boardCards)) {
                            // The board position must be read before the erase, which shifts the
                            // later entries. Erasing keeps one card from being taken for two
                            // values.
                            taken.push_back(remaining[*k]);
                            remaining.erase(remaining.begin() + static_cast<long>(*k));
                        }
                    }
                }
                if (taken.empty())
                    continue;
                scored.clear();
                for (size_t k : taken)
                    scored.push_back(boardCards[k]);
                // The capturing card scores too, so a Ten of Diamonds adds its 2 points to
                // whatever it takes.
                scored.push_back(card);
                const int score = CaptureRules::CountScore(scored);
                // Both bests start at 0, so a capture worth nothing still beats none: a five
                // taking a Two of Hearts and a Three scores 0 but has 2 cards against 0. On a full
                // tie the earlier find stays, which makes the candidate order count.
                if (score > bestScore || (score == bestScore && taken.size() > bestCount)) {
                    best = TakeMove{candidate, taken};
                    bestScore = score;
                    bestCount = taken.size();
                }
            }
        }
    }
    return best;
}

bool BotRules::IsRandomGive(size_t handCount, size_t boardCount, int turnTime,
                            const std::function<double()>& draw) {
    // Capped before the cast, since a larger count would not fit in an int.
    const auto cards = std::min<size_t>(handCount + boardCount,
                                        static_cast<size_t>(std::numeric_limits<int>::max()));
    if (Algorithms::Fibonacci(static_cast<int>(cards)) <= turnTime)
        return false;
    return draw() < kRandomGiveChance;
}

BotMove BotRules::GetBotMove(std::span<const RuleCard> handCards,
                             std::span<const RuleCard> boardCards, int turnTime,
                             const std::function<double()>& draw) {
    if (handCards.empty())
        throw std::invalid_argument("GetBotMove: the hand is empty");
    // Tested before any capture is looked for, so a hurried bot gives card 0 even when it could
    // take. When `take` is set, giveIndex is only a filler.
    if (IsRandomGive(handCards.size(), boardCards.size(), turnTime, draw))
        return BotMove{std::nullopt, 0};
    if (auto take = GetBotTakeMove(handCards, boardCards))
        return BotMove{std::move(take), 0};
    return BotMove{std::nullopt, GetBotGiveMove(handCards)};
}

}  // namespace Rules::Tablanet
