#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "rules/tablanet/capture_rules.hpp"

namespace Rules::Tablanet {

// A capture chosen for a bot, by position in the lists it was chosen from.
struct TakeMove {
    size_t handIndex = 0;
    std::vector<size_t> boardIndices;  // in the order taken
    friend bool operator==(const TakeMove&, const TakeMove&) = default;
};

// A bot's whole move: a capture, or the hand card given to the board.
struct BotMove {
    std::optional<TakeMove> take;  // set for a capture
    size_t giveIndex = 0;          // the card given when there is no capture
};

// How a computer player chooses its card. Positions refer to the hand and board lists passed
// in, so the caller maps them back to its own cards.
class BotRules {
  public:
    // The probability of the hurried give when many cards are in play.
    static constexpr double kRandomGiveChance = 0.3;

    // The lowest card by CardValueAceAsEleven that is neither the Two of Clubs nor the Ten of
    // Diamonds (first in hand order on ties); with only those two, the lower of them. An
    // empty hand is a std::invalid_argument.
    static size_t GetBotGiveMove(std::span<const RuleCard> handCards);

    // The best capture: most points with the capturing card included, then most cards; on a
    // full tie the candidate, value and array met first. None when no capture exists.
    static std::optional<TakeMove> GetBotTakeMove(std::span<const RuleCard> handCards,
                                                  std::span<const RuleCard> boardCards);

    // Whether the bot gives its first card without looking: Fibonacci(hand + board) above
    // the turn time and a draw in [0, 1) below 0.3. `draw` is called only when the first
    // test holds.
    static bool IsRandomGive(size_t handCount, size_t boardCount, int turnTime,
                             const std::function<double()>& draw);

    // The bot's turn after its wait: the random give, else a capture, else the give move.
    static BotMove GetBotMove(std::span<const RuleCard> handCards,
                              std::span<const RuleCard> boardCards, int turnTime,
                              const std::function<double()>& draw);
};

}  // namespace Rules::Tablanet
