#include "games/maumau/props.hpp"

#include "games/crazyeights/props.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"

namespace Games::Maumau {

Net::PropertySet Props::Get() {
    return {{Game::PropStep, 0},
            {Game::PropState, static_cast<int>(States::State::Start)},
            {Game::PropCurrent, 0},
            {Game::PropTaken, false},
            {Game::PropClockwise, true},
            {Game::PropSevens, 0},
            {Game::PropChosenSuit, static_cast<int>(Cards::CardSuit::Club)},
            {"Deck", GetSerializedDeck()}};
}

std::vector<std::string> Props::GetSerializedDeck() {
    // The same deck in the same order as Crazy Eights.
    return CrazyEights::Props::GetSerializedDeck();
}

}  // namespace Games::Maumau
