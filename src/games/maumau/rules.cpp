/*
 * Works on card faces alone and changes no pile. A turn first asks SevensPending, whose answer
 * then narrows IsAcceptable; the bot functions pick from cards already found acceptable.
 */
#include "games/maumau/rules.hpp"

#include <algorithm>

#include "games/crazyeights/rules.hpp"

namespace Games::Maumau {

bool Rules::SevensPending(Face top, bool hasTakenCard, int sevensDropped) {
    return IsSeven(top) && !hasTakenCard && sevensDropped >= 1;
}

bool Rules::IsAcceptable(Face card, Face top, Cards::CardSuit chosenSuit, bool sevensPending) {
    if (sevensPending)
        return IsSeven(card);
    // Tested before the top card, so a jack may be laid on a jack whatever suit was named.
    if (IsJack(card))
        return true;
    // The named suit replaces the jack's own: with hearts named on a spade jack, a heart nine fits
    // and a spade nine does not.
    if (IsJack(top))
        return card.suit == chosenSuit;
    return card.suit == top.suit || card.rank == top.rank;
}

std::size_t Rules::BotCardIndex(const std::vector<Face>& acceptable) {
    auto it =
        std::find_if(acceptable.begin(), acceptable.end(), [](Face card) { return !IsJack(card); });
    return it == acceptable.end() ? 0 : static_cast<std::size_t>(it - acceptable.begin());
}

Cards::CardSuit Rules::BotSuit(const std::vector<Face>& hand) {
    // The same count as the suit named with a Crazy Eights eight.
    return CrazyEights::Rules::BotSuit(hand);
}

}  // namespace Games::Maumau
