#pragma once

#include <optional>
#include <span>
#include <vector>

#include "cards/card_name.hpp"

namespace Games::Remi {

// A card by identity: suit and rank.
using MeldCard = Cards::CardName::Parsed;

// Which cards make a meld and which card a meld takes, and what the bot keeps.
class Melds {
  public:
    // A card's place in a run: the ace is low (1), the king high (13).
    static int RunValue(Cards::CardRank rank);

    // The cards as a meld in the order it lies on the table (a run from its low end), or
    // nothing: a set is three or four cards of one rank, a run three or more cards of one suit
    // in sequence, ace low, no wrapping from king to ace.
    static std::optional<std::vector<MeldCard>> AsMeld(std::span<const MeldCard> cards);
    // The meld with one more card (at either end of a run, the fourth card of a set), in table
    // order, or nothing when the card does not fit.
    static std::optional<std::vector<MeldCard>> LayOff(std::span<const MeldCard> meld,
                                                       const MeldCard& card);

    // Every meld the hand holds, as positions in the hand: each set of three and of four,
    // each run of three or more; largest first, ties in hand order.
    static std::vector<std::vector<int>> MeldsIn(std::span<const MeldCard> hand);
    // Whether the card could grow into a meld with another card of the hand: a pair of its
    // rank or a neighbour in its suit.
    static bool HasPartner(std::span<const MeldCard> hand, int at);
    // Whether the card makes a meld with cards of the hand or can be laid off onto a meld.
    static bool Fits(std::span<const MeldCard> hand, const MeldCard& card,
                     std::span<const std::vector<MeldCard>> melds);
    // Whether playing the hand cards at `played` still lets the turn end: the hand empties, or
    // keeps a card other than `keep` (the card taken from the board, which may not be
    // discarded this turn).
    static bool LeavesADiscard(int handSize, std::span<const int> played, std::optional<int> keep);
    // The bot's discard: the highest card without a partner, else the highest card; never
    // `keep`. -1 when the hand holds no other card. A position met `repeats` times before
    // takes the card that many places further down that order, so that bots whose hands no
    // card on the table helps do not go round for ever.
    static int DiscardChoice(std::span<const MeldCard> hand, std::optional<int> keep,
                             int repeats = 0);

    // How often the board may refill the emptied deck in one game. A turn that ends with the
    // deck empty after that (or with a board that had no card to spare) ends the game: at a
    // table where nobody can go out the cards would otherwise go round for ever.
    static constexpr int kRefills = 2;
    // What a hand counts when the deck has run out: ace 1, two to ten their number, the
    // jack, queen and king 10 each.
    static int HandValue(std::span<const MeldCard> hand);
    // The winner when the deck has run out: the seat with the lowest hand value, ties to the
    // seat that comes first going right from `first`.
    static int LowestHand(std::span<const std::vector<MeldCard>> hands, int first);
};

}  // namespace Games::Remi
