#include "games/remi/game.hpp"

#include <stdexcept>

#include "games/remi/states/end.hpp"
#include "games/remi/states/shuffle.hpp"
#include "games/remi/states/start.hpp"
#include "games/remi/states/state.hpp"
#include "games/remi/states/take.hpp"
#include "games/remi/states/took.hpp"
#include "games/remi/states/vote.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::Remi {

std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    using namespace States;
    switch (static_cast<State>(state)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(
                *this, Payload(changed, PropSeed, Net::ValueKind::Int).AsInt());
        case State::Take:
            return std::make_unique<Take>(*this);
        case State::Took:
            return std::make_unique<Took>(
                *this, Payload(changed, PropTookCard, Net::ValueKind::String).AsString());
        case State::End:
            return std::make_unique<End>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
        case State::Play:
        case State::Played:
            break;
    }
    throw std::out_of_range("state " + std::to_string(state) + " is not a Remi state");
}

std::string Game::StateName(int state) const {
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& /*room*/) {
    InPlay = false;
}

void Game::OnHide() {
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        dialog->Hide();
    InPlay = false;
}

}  // namespace Games::Remi
