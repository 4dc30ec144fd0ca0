/*
 * Fills in what the shared shedding controller leaves to Mau Mau. Decisions and mirrored fields
 * are both derived from Now, the current position, with the choices made by the rules core.
 */
#include "games/maumau/game.hpp"

#include <array>

#include "games/maumau/states/state.hpp"

namespace Games::Maumau {

namespace {

using Shedding::Step;

// By the values of States::State.
constexpr std::array<Step, States::kStateCount> kSteps = {
    Step::Start,  Step::Shuffle,   Step::Turn,  Step::Dropped, Step::DroppedWild,
    Step::Passed, Step::Surrended, Step::Taken, Step::End,     Step::Vote};

}  // namespace

std::span<const Step> Game::Steps() const {
    // The position in the table is the state's value, so state 2 plays Step::Turn; reordering the
    // enum means reordering the table.
    return kSteps;
}

Shedding::Move Game::BotMove() {
    return ::Rules::Maumau::Bot(Now);
}

Cards::CardSuit Game::TimeOutSuit() {
    // front() needs at least one suit in the returned list.
    return ::Rules::Shedding::BotSuits(Now.Hand()).front();
}

std::string Game::StateName(int state) const {
    // A value outside the enum is logged as its number, so -1 gives "-1".
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::MirrorFields() {
    HasTakenCard = Now.taken;
    IsClockwise = Now.clockwise;
    SevensDropped = Now.sevens;
    ChosenSuit = Now.jackSuit;
}

}  // namespace Games::Maumau
