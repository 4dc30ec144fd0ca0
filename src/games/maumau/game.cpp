#include "games/maumau/game.hpp"

#include <array>

#include "games/maumau/states/state.hpp"

namespace Games::Maumau {

namespace {

using ::Rules::Maumau::Move;
using ::Rules::Maumau::MoveKind;
using Shedding::Choice;
using Shedding::Step;

// By the values of States::State.
constexpr std::array<Step, States::kStateCount> kSteps = {
    Step::Start,  Step::Shuffle,   Step::Turn,  Step::Dropped, Step::DroppedWild,
    Step::Passed, Step::Surrended, Step::Taken, Step::End,     Step::Vote};

}  // namespace

Move Moves::MoveOf(const Choice& choice) {
    switch (choice.kind) {
        case Choice::Kind::Lay:
            return {MoveKind::Drop, choice.card};
        case Choice::Kind::LayWild:
            return {MoveKind::DropJack, choice.card, choice.suit};
        case Choice::Kind::Pass:
            return {MoveKind::Pass};
        case Choice::Kind::Penalty:
            return {MoveKind::Surrend};
        case Choice::Kind::Draw:
            break;
    }
    return {MoveKind::Take};
}

Choice Moves::ChoiceOf(const Move& move) {
    switch (move.kind) {
        case MoveKind::Drop:
            return {Choice::Kind::Lay, move.card};
        case MoveKind::DropJack:
            return {Choice::Kind::LayWild, move.card, move.suit};
        case MoveKind::Pass:
            return {Choice::Kind::Pass};
        case MoveKind::Surrend:
            return {Choice::Kind::Penalty};
        case MoveKind::Take:
            break;
    }
    return {Choice::Kind::Draw};
}

std::span<const Step> Game::Steps() const {
    return kSteps;
}

Choice Game::BotChoice() {
    return Moves::ChoiceOf(::Rules::Maumau::Bot(Now));
}

Cards::CardSuit Game::TimeOutSuit() {
    return ::Rules::Shedding::BotSuits(Now.Hand()).front();
}

std::string Game::StateName(int state) const {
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
