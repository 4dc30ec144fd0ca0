#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "cards/card_name.hpp"
#include "cards/card_rank.hpp"
#include "utils/subtractive_random.hpp"

namespace Rules::Sevens {

// A card by identity: suit and rank. Its card name is CardName::Serialize(suit, rank). The
// states map their pile lists to these, in order, and back by position.
using RuleCard = Cards::CardName::Parsed;

// What follows a card played to the trick.
enum class AfterPlay {
    Play,           // the next player answers
    PlayOrSurrend,  // back at the leader, the other team holds the trick
    RoundEnd,       // back at the leader, the leader's team holds the trick
};

// Tricks: who holds them, what follows a card, the refill, the points of a trick.
class TrickRules {
  public:
    static constexpr int kHandSize = 4;

    // An Ace or a Ten.
    static bool IsValuableCard(const RuleCard& card);
    // A Seven, or a card of the rank led (the first card of `board`).
    static bool IsContinuationCard(const RuleCard& card, std::span<const RuleCard> board);

    // Position on the board of the card that holds the trick: the last continuation card.
    // None for an empty board.
    static std::optional<size_t> GetRoundWinnerIndex(std::span<const RuleCard> board);
    // Seat of the player who holds the trick. The board counts on past one round, so a trick
    // that went round more than once wraps around the table. None for an empty board; fewer
    // than one player or a seat outside the table is a std::invalid_argument.
    static std::optional<int> GetRoundWinner(std::span<const RuleCard> board, int firstSeat,
                                             int players);

    // Seats 0 and 2 against 1 and 3; with two players each is a team of one.
    static int TeamOf(int seat) { return seat % 2; }

    // After a card was added to `board`; `nextSeat` is the player to the right of the one
    // who played it.
    static AfterPlay GetAfterPlay(std::span<const RuleCard> board, int firstSeat, int nextSeat,
                                  int players);

    // Cards each player draws at the start of a trick: back to four while the stock lasts,
    // else an even share of what is left.
    static int CardsToDeal(int deckCount, int leaderHandCount, int players);

    // The trick just taken was the game's last: the leader and the stock hold no cards.
    static bool IsLastTrick(int leaderHandCount, int deckCount) {
        return leaderHandCount == 0 && deckCount == 0;
    }
    // The valuables on the board, and one more for the last trick.
    static int TrickPoints(std::span<const RuleCard> board, bool lastTrick);
    // The label shown on the taker's pile: "+{0}", also "+0".
    static std::string PileLabel(int points);

    // Seconds a human has for a card: 10 at normal speed (0), else 4.
    static int TurnTime(int speed) { return speed == 0 ? 10 : 4; }
    // How long a human leader without a continuation card waits before giving up: a whole
    // number of seconds from 2 to turnTime - 1 drawn from `rng` when other humans are in the
    // room, else the bot time.
    static float HumanSurrenderDelay(bool otherHumans, int turnTime, float botTime,
                                     Utils::SubtractiveRandom& rng);
};

}  // namespace Rules::Sevens
