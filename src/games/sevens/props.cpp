/*
 * Supplies the opening properties of a Sevens room, with a full stock in a fixed order; the state
 * it names is GameStart, so the game begins from there.
 */
#include "games/sevens/props.hpp"

#include "cards/card.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens {

Net::PropertySet Props::Get() {
    return {{Game::PropStep, 0},  {Game::PropState, static_cast<int>(States::State::GameStart)},
            {Game::PropFirst, 0}, {Game::PropCurrent, 0},
            {Game::PropLast, 0},  {"Deck", GetSerializedDeck()}};
}

std::vector<std::string> Props::GetSerializedDeck() {
    std::vector<std::string> deck;
    deck.reserve(32);
    // Four suits of eight ranks fill the 32 places reserved. The rank bound is inclusive; with a
    // plain less-than the aces would be missing.
    for (int suit = 0; suit < Cards::kSuitCount; ++suit)
        for (int rank = static_cast<int>(Cards::CardRank::Seven);
             rank <= static_cast<int>(Cards::CardRank::Ace); ++rank)
            deck.push_back(Cards::Card::Serialize(static_cast<Cards::CardSuit>(suit),
                                                  static_cast<Cards::CardRank>(rank)));
    return deck;
}

}  // namespace Games::Sevens
