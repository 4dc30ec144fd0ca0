#include "games/remi/props.hpp"

#include "games/crazyeights/props.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi {

Net::PropertySet Props::Get() {
    return {{Game::PropStep, 0},
            {Game::PropState, static_cast<int>(States::State::Start)},
            {Game::PropCurrent, 0},
            {"Deck", GetSerializedDeck()}};
}

std::vector<std::string> Props::GetSerializedDeck() {
    // The same full deck in the same order as the other 52-card games.
    return CrazyEights::Props::GetSerializedDeck();
}

}  // namespace Games::Remi
