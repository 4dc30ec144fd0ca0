#include "games/crazyeights/game.hpp"

#include <array>
#include <stdexcept>

#include "games/crazyeights/states/state.hpp"

namespace Games::CrazyEights {

namespace {

using ::Rules::CrazyEights::Move;
using ::Rules::CrazyEights::MoveKind;
using Shedding::Choice;
using Shedding::Step;

// By the values of States::State.
constexpr std::array<Step, States::kStateCount> kSteps = {
    Step::Start,  Step::Shuffle, Step::Turn, Step::Dropped, Step::DroppedWild,
    Step::Passed, Step::Taken,   Step::End,  Step::Vote};

}  // namespace

Move Moves::MoveOf(const Choice& choice) {
    switch (choice.kind) {
        case Choice::Kind::Lay:
            return {MoveKind::Drop, choice.card};
        case Choice::Kind::LayWild:
            return {MoveKind::DropEight, choice.card, choice.suit};
        case Choice::Kind::Pass:
            return {MoveKind::Pass};
        case Choice::Kind::Draw:
        case Choice::Kind::Penalty:
            break;
    }
    return {MoveKind::Take};
}

Choice Moves::ChoiceOf(const Move& move) {
    switch (move.kind) {
        case MoveKind::Drop:
            return {Choice::Kind::Lay, move.card};
        case MoveKind::DropEight:
            return {Choice::Kind::LayWild, move.card, move.suit};
        case MoveKind::Pass:
            return {Choice::Kind::Pass};
        case MoveKind::Take:
            break;
    }
    return {Choice::Kind::Draw};
}

std::span<const Step> Game::Steps() const {
    return kSteps;
}

Choice Game::BotChoice() {
    return Moves::ChoiceOf(::Rules::CrazyEights::Bot(Now, EightsLaid));
}

Cards::CardSuit Game::TimeOutSuit() {
    const auto order = ::Rules::Shedding::BotSuits(Now.Hand());
    const int again = EightsLaid.Visit(Now, static_cast<int>(Now.chosenSuit));
    return order[static_cast<std::size_t>(again % Cards::kSuitCount)];
}

std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    if (state < 0 || state >= States::kStateCount)
        throw std::out_of_range("state " + std::to_string(state) + " is not a Crazy Eights state");
    return Shedding::Game::CreateState(state, changed);
}

std::string Game::StateName(int state) const {
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

}  // namespace Games::CrazyEights
