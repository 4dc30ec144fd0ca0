/*
 * Works out how a Sevens trick stands from the cards played, the leader's seat and a few counts.
 * The holder is found by scanning the board backwards for a continuation card; that position
 * becomes a seat, and GetAfterPlay compares its team with the leader's. No state is kept between
 * calls, so the caller must pass the board in playing order together with the seat that led it.
 */
#include "rules/sevens/trick_rules.hpp"

#include <algorithm>
#include <stdexcept>

namespace Rules::Sevens {

using Cards::CardRank;

bool TrickRules::IsValuableCard(const RuleCard& card) {
    return card.rank == CardRank::Ace || card.rank == CardRank::Ten;
}

bool TrickRules::IsContinuationCard(const RuleCard& card, std::span<const RuleCard> board) {
    // The empty test has to come first, because front() on an empty board is undefined. With
    // nothing led, only a Seven continues.
    return card.rank == CardRank::Seven || (!board.empty() && card.rank == board.front().rank);
}

std::optional<size_t> TrickRules::GetRoundWinnerIndex(std::span<const RuleCard> board) {
    // Using i - 1 as the index keeps the unsigned counter from wrapping below zero. The first card
    // matches its own rank, so a board with cards always has a holder.
    for (size_t i = board.size(); i > 0; --i) {
        if (IsContinuationCard(board[i - 1], board))
            return i - 1;
    }
    return std::nullopt;
}

std::optional<int> TrickRules::GetRoundWinner(std::span<const RuleCard> board, int firstSeat,
                                              int players) {
    if (players < 1)
        throw std::invalid_argument("GetRoundWinner: no players");
    if (firstSeat < 0 || firstSeat >= players)
        throw std::invalid_argument("GetRoundWinner: seat " + std::to_string(firstSeat) +
                                    " outside " + std::to_string(players) + " players");
    const auto index = GetRoundWinnerIndex(board);
    if (!index)
        return std::nullopt;
    // With four players, leader 2 and board index 5, (2 + 5) % 4 gives seat 3.
    return static_cast<int>((static_cast<size_t>(firstSeat) + *index) %
                            static_cast<size_t>(players));
}

AfterPlay TrickRules::GetAfterPlay(std::span<const RuleCard> board, int firstSeat, int nextSeat,
                                   int players) {
    if (nextSeat != firstSeat)
        return AfterPlay::Play;
    const auto holder = GetRoundWinner(board, firstSeat, players);
    if (!holder)
        throw std::invalid_argument("GetAfterPlay: the board is empty");
    return TeamOf(*holder) == TeamOf(firstSeat) ? AfterPlay::RoundEnd : AfterPlay::PlayOrSurrend;
}

int TrickRules::CardsToDeal(int deckCount, int leaderHandCount, int players) {
    if (players < 1)
        throw std::invalid_argument("CardsToDeal: no players");
    const int needed = std::max(0, kHandSize - leaderHandCount);
    // With 8 cards in stock, four players and a leader holding 1, drawing 3 each would take 12, so
    // each gets 8 / 4 = 2.
    if (deckCount < players * needed)
        return deckCount / players;
    return needed;
}

int TrickRules::TrickPoints(std::span<const RuleCard> board, bool lastTrick) {
    int points = lastTrick ? 1 : 0;
    for (const auto& card : board) {
        if (IsValuableCard(card))
            ++points;
    }
    return points;
}

std::string TrickRules::PileLabel(int points) {
    return "+" + std::to_string(points);
}

float TrickRules::HumanSurrenderDelay(bool otherHumans, int turnTime, float botTime,
                                      Utils::SubtractiveRandom& rng) {
    if (!otherHumans)
        return botTime;
    return static_cast<float>(rng.Next(2, turnTime));
}

}  // namespace Rules::Sevens
