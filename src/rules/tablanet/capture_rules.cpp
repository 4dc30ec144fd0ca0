/*
 * Holds the Tablanet rules for card values, captures, card points and the course of a game. Cards
 * are reduced to integers, with the ace as the one rank that has two values, and a capture is
 * legal when those integers split into groups equal to the played card. JudgeHandCard builds on
 * CanCapture, while CountScore values cards on its own, with the ace high. Everything is computed
 * from the arguments, with no state between calls.
 */
#include "rules/tablanet/capture_rules.hpp"

#include <string>

#include "algorithms/algorithms.hpp"
#include "cards/card_suit.hpp"

namespace Rules::Tablanet {

using Algorithms::Algorithms;
using Cards::CardRank;
using Cards::CardSuit;

namespace {

// Relies on the enum running in order from Two to Ace, with Two to Ten consecutive. The range
// check comes first so that a bad rank throws instead of getting a value.
int FaceValue(CardRank rank) {
    const auto r = static_cast<int>(rank);
    if (r < static_cast<int>(CardRank::Two) || r > static_cast<int>(CardRank::Ace))
        throw std::out_of_range("Tablanet: card rank " + std::to_string(r) + " out of range");
    if (rank <= CardRank::Ten)
        return r + 2;
    // The jack is 12: 11 is left to the ace counted high.
    switch (rank) {
        case CardRank::Jack:
            return 12;
        case CardRank::Queen:
            return 13;
        case CardRank::King:
            return 14;
        default:
            return 0;  // the ace, valued by the callers
    }
}

bool Partitions(const std::vector<int>& values, const RuleCard& dropCard) {
    // The two values differ only for an ace, tried as 1 and then as 11; for other cards the second
    // test repeats the first.
    return Algorithms::KPartitions(values, CaptureRules::CardValueAceOne(dropCard)) ||
           Algorithms::KPartitions(values, CaptureRules::CardValueAceAsEleven(dropCard));
}

}  // namespace

int CaptureRules::CardValueAceAsEleven(CardRank rank) {
    // FaceValue is called for the ace as well, so the range check covers each rank; its 0 is then
    // replaced.
    const int value = FaceValue(rank);
    return rank == CardRank::Ace ? 11 : value;
}

int CaptureRules::CardValueAceOne(CardRank rank) {
    const int value = FaceValue(rank);
    return rank == CardRank::Ace ? 1 : value;
}

std::vector<int> CaptureRules::GetItemsWithOneAceAsEleven(const std::vector<int>& items) {
    std::vector<int> result = items;
    for (int& value : result) {
        if (value == 1) {
            value = 11;
            break;
        }
    }
    return result;
}

bool CaptureRules::IsSmall(const RuleCard& card) {
    return card.suit == CardSuit::Club && card.rank == CardRank::Two;
}

bool CaptureRules::IsBig(const RuleCard& card) {
    return card.suit == CardSuit::Diamond && card.rank == CardRank::Ten;
}

bool CaptureRules::CanCapture(const RuleCard& dropCard, std::span<const RuleCard> selected) {
    if (selected.empty())
        return false;
    std::vector<int> values;
    values.reserve(selected.size());
    bool hasAce = false;
    for (const auto& card : selected) {
        values.push_back(CardValueAceOne(card));
        hasAce = hasAce || values.back() == 1;
    }
    if (Partitions(values, dropCard))
        return true;
    // A queen, worth 13, on an ace and a two fails with 1 + 2 = 3 but captures with 11 + 2 = 13.
    // With two aces selected, one still counts 1.
    return hasAce && Partitions(GetItemsWithOneAceAsEleven(values), dropCard);
}

HandCardMove CaptureRules::JudgeHandCard(const RuleCard& dropCard,
                                         std::span<const RuleCard> selected) {
    // Has to come before CanCapture, which returns false for an empty selection and would turn a
    // give into a refusal.
    if (selected.empty())
        return HandCardMove::Give;
    return CanCapture(dropCard, selected) ? HandCardMove::Take : HandCardMove::Refused;
}

int CaptureRules::CountScore(std::span<const RuleCard> cards) {
    int score = 0;
    for (const auto& card : cards) {
        if (IsSmall(card))
            score += 1;
        else if (IsBig(card))
            score += 2;
        else if (CardValueAceAsEleven(card) > 9)
            score += 1;
    }
    return score;
}

NextStep CaptureRules::AfterMove(int nextHandCount, int deckCount) {
    // With equal hands and one card played per turn, the next player has none left only once the
    // round is complete. Testing the mover's hand instead would deal while others still hold
    // cards.
    if (nextHandCount > 0)
        return NextStep::Play;
    return deckCount > 0 ? NextStep::Deal : NextStep::End;
}

int CaptureRules::CardsPerDeal(int players) {
    if (players != 2 && players != 4)
        throw std::invalid_argument("Tablanet is played by 2 or 4 players, not " +
                                    std::to_string(players));
    return players * kHandSize;
}

int CaptureRules::DealsPerGame(int players) {
    // Two players get (52 - 4) / 12 = 4 deals and four get 48 / 24 = 2. CardsPerDeal throws for
    // other counts, so the divisor is never zero.
    return (kDeckSize - kBoardAtStart) / CardsPerDeal(players);
}

}  // namespace Rules::Tablanet
