#include "rules/tablanet/scoring.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "cards/card_name.hpp"
#include "cards/deck.hpp"
#include "system/tablanet_rules/short_cards.hpp"

namespace {

using Rules::Tablanet::RuleCard;
using Rules::Tablanet::Scoring;
using Rules::Tablanet::TeamTake;
using RuleTests::Cs;
using Scores = Scoring::TeamScores;

std::vector<RuleCard> FullDeck() {
    std::vector<RuleCard> deck;
    for (const auto& name : Cards::Deck::Serialized52())
        deck.push_back(Cards::CardName::Parse(name));
    return deck;
}

TEST(TablanetScoring, EqualPilesGetNoMostCardsBonus) {
    const auto deck = FullDeck();
    // Clubs and diamonds against hearts and spades: 26 cards each.
    const std::vector<RuleCard> first(deck.begin(), deck.begin() + 26);
    const std::vector<RuleCard> second(deck.begin() + 26, deck.end());
    EXPECT_EQ(Scoring::GetTeamsScore({TeamTake{first, 0}, TeamTake{second, 0}}),
              (Scores{12, 10}));  // 2C and TD on the first side, 22 in all
}

TEST(TablanetScoring, EverythingAndOneTablaIsTwentySix) {
    const auto scores = Scoring::GetTeamsScore({TeamTake{FullDeck(), 1}, TeamTake{{}, 0}});
    EXPECT_EQ(scores, (Scores{26, 0}));
    EXPECT_EQ(Scoring::GetWinningTeam(scores), std::optional<int>(0));
    EXPECT_EQ(Scoring::GetSeatPoints(scores, 4), (std::vector<int>{26, 0, 26, 0}));
}

TEST(TablanetScoring, EqualScoresHighlightNobodyAndCreditBoth) {
    // 11 card points and one tabla each side, equal card counts.
    const Scores scores =
        Scoring::GetTeamsScore({TeamTake{Cs("TD TH JS QS KS AS AC AD AH KH 2D 3D"), 1},
                                TeamTake{Cs("2C TC TS JC JD JH QC QD QH KC KD 9H"), 1}});
    EXPECT_EQ(scores, (Scores{12, 12}));
    EXPECT_EQ(Scoring::GetWinningTeam(scores), std::nullopt);
    EXPECT_EQ(Scoring::GetSeatPoints(scores, 2), (std::vector<int>{12, 12}));

    // A tabla is a point.
    const auto withTablas =
        Scoring::GetTeamsScore({TeamTake{Cs("KS 2D"), 2}, TeamTake{Cs("AS 3D"), 0}});
    EXPECT_EQ(withTablas, (Scores{3, 1}));
    EXPECT_EQ(Scoring::GetWinningTeam(withTablas), std::optional<int>(0));
}

TEST(TablanetScoring, BoardGoesToTheLastCapturerAndCountsInNumber) {
    // 25 against 24 cards before the sweep; the board's three make the second side's 27.
    const auto deck = FullDeck();
    std::vector<RuleCard> first(deck.begin(), deck.begin() + 25);
    std::vector<RuleCard> second(deck.begin() + 25, deck.begin() + 49);
    const std::vector<RuleCard> board(deck.begin() + 49, deck.end());  // QS KS AS
    const auto scores = Scoring::ScoreGame({TeamTake{first, 0}, TeamTake{second, 0}}, board, 1);
    EXPECT_EQ(scores[0], Rules::Tablanet::CaptureRules::CountScore(first));
    EXPECT_EQ(scores[1], Rules::Tablanet::CaptureRules::CountScore(second) + 3 + 3);

    // Nobody captured: the leader's side gets the whole table and the bonus.
    EXPECT_EQ(Scoring::ScoreGame({TeamTake{}, TeamTake{}}, deck, 1), (Scores{0, 25}));
    EXPECT_THROW(Scoring::ScoreGame({TeamTake{}, TeamTake{}}, deck, 2), std::invalid_argument);
}

}  // namespace
