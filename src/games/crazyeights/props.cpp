#include "games/crazyeights/props.hpp"

#include "cards/card.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights {

Net::PropertySet Props::Get() {
    return {{Game::PropStep, 0},
            {Game::PropState, static_cast<int>(States::State::Start)},
            {Game::PropCurrent, 0},
            {Game::PropChosenSuit, static_cast<int>(Cards::CardSuit::Club)},
            {"Deck", GetSerializedDeck()}};
}

std::vector<std::string> Props::GetSerializedDeck() {
    std::vector<std::string> deck;
    deck.reserve(52);
    for (int suit = 0; suit < Cards::kSuitCount; ++suit)
        for (int rank = 0; rank <= static_cast<int>(Cards::CardRank::Ace); ++rank)
            deck.push_back(Cards::Card::Serialize(static_cast<Cards::CardSuit>(suit),
                                                  static_cast<Cards::CardRank>(rank)));
    return deck;
}

}  // namespace Games::CrazyEights
