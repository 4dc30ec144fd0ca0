#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "cards/card_rank.hpp"
#include "rules/sevens/trick_rules.hpp"

namespace Rules::Sevens {

// How a computer player chooses its card. Hand order is dealing order; results are positions
// in the hand passed in.
class BotRules {
  public:
    // The card to lead to an empty board: of the rank held most often, Sevens left out; among
    // equally large groups the rank that first occurs latest in the hand; its first card.
    // None for a hand of Sevens only.
    static std::optional<size_t> GetBotStartingCard(std::span<const RuleCard> cards);
    // The first Ace or Ten.
    static std::optional<size_t> GetBotValuableCard(std::span<const RuleCard> cards);
    // The first card of the rank led, else the first Seven.
    static std::optional<size_t> GetBotCardForWin(std::span<const RuleCard> cards,
                                                  Cards::CardRank firstBoardCardRank);

    // The bot on turn in Play: lead, feed valuables to a trick its team holds, or try to take
    // the trick; the last card of the hand when the rule finds nothing. An empty hand is a
    // std::invalid_argument.
    static size_t GetBotPlay(std::span<const RuleCard> hand, std::span<const RuleCard> board,
                             int firstSeat, int botSeat, int players);

    // The bot leader whose trick the other team holds: the first card of the rank led, or
    // its first Seven when `draw` (in [0, 1), called only then) gives more than 0.5. None
    // means it gives the trick up.
    static std::optional<size_t> GetBotLeaderMove(std::span<const RuleCard> hand,
                                                  std::span<const RuleCard> board,
                                                  const std::function<double()>& draw);
};

}  // namespace Rules::Sevens
