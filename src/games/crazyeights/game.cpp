/*
 * Fits the shared shedding client to Crazy Eights. A table turns state values into shedding steps,
 * the bot's move and the timeout suit both draw on EightsLaid, and state numbers are range-checked
 * before use.
 */
#include "games/crazyeights/game.hpp"

#include <array>
#include <stdexcept>

#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights {

namespace {

using Shedding::Step;

// By the values of States::State.
constexpr std::array<Step, States::kStateCount> kSteps = {
    Step::Start,  Step::Shuffle, Step::Turn, Step::Dropped, Step::DroppedWild,
    Step::Passed, Step::Taken,   Step::End,  Step::Vote};

}  // namespace

std::span<const Step> Game::Steps() const {
    return kSteps;
}

Shedding::Move Game::BotMove() {
    return ::Rules::CrazyEights::Bot(Now, EightsLaid);
}

Cards::CardSuit Game::TimeOutSuit() {
    const auto order = ::Rules::Shedding::BotSuits(Now.Hand());
    // The count picks the place in the bot's suit order, wrapping at the end: with four suits, 5
    // gives index 1.
    const int again = EightsLaid.Visit(Now, static_cast<int>(Now.chosenSuit));
    return order[static_cast<std::size_t>(again % Cards::kSuitCount)];
}

std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    if (state < 0 || state >= States::kStateCount)
        throw std::out_of_range("state " + std::to_string(state) + " is not a Crazy Eights state");
    return Shedding::Game::CreateState(state, changed);
}

std::string Game::StateName(int state) const {
    // Unlike CreateState, an unknown state does not throw here but is shown as its number.
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

}  // namespace Games::CrazyEights
