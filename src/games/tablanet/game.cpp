/*
 * Turns the room's replicated properties into what this client runs. An announced state number
 * becomes a state object with its payload, and a read of the whole room fills the player pointers
 * and the table. Afterwards the table's callback keeps the leader and the last capturer in step
 * with the position shown. CurrentPlayer is not part of that callback: the states set it, which
 * lets Given and Taken hold it back until their cards have moved.
 */
#include "games/tablanet/game.hpp"

#include <stdexcept>

#include "cards/card.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log.hpp"
#include "games/tablanet/states/deal.hpp"
#include "games/tablanet/states/end.hpp"
#include "games/tablanet/states/given.hpp"
#include "games/tablanet/states/play.hpp"
#include "games/tablanet/states/shuffle.hpp"
#include "games/tablanet/states/start.hpp"
#include "games/tablanet/states/state.hpp"
#include "games/tablanet/states/taken.hpp"
#include "games/tablanet/states/vote.hpp"
#include "localization/translate.hpp"
#include "ui/dialogs/popup.hpp"

namespace Games::Tablanet {

std::string Game::PropTables(Core::Team team) {
    return team == Core::Team::First ? "tablesFirst" : "tablesSecond";
}

// Gives 0 for both teams as long as the table has no shown position.
std::array<int, 2> Game::Tables() const {
    const auto& shown = Table.Shown();
    return shown ? shown->tables : std::array<int, 2>{0, 0};
}

void Game::ShowIllegalMove() {
    using Localization::Translate;
    // A notice that goes by itself: the player tries again on the board it leaves free.
    if (!UI::Popup::ShowNew(Translate::Get(Translate::Translation::ErrIllegalMove)))
        Platform::Log::Warning("Move not allowed (no alert dialog)");
}

int Game::CountScore(const std::vector<Cards::Card*>& cards) {
    return ::Rules::Tablanet::CaptureRules::CountScore(FacesOf(cards));
}

// The callback captures this, so the controller must stay at its address while Table can call it.
// Both pointers are declared before Table and are already null when it is constructed.
Game::Game()
    : Table(*this, [this](const ::Rules::Tablanet::Position& shown) {
          FirstPlayer = PlayerAt(shown.first);
          LastPlayer = PlayerAt(shown.last);
      }) {}

// Payloads are taken from the changed properties: the seed for Shuffle, the hand card for Given,
// and the hand card with the board cards for Taken. The other states get the controller alone.
std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    using namespace States;
    // There is no default label, so a number that names no state passes all the cases and reaches
    // the throw.
    switch (static_cast<State>(state)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(
                *this, Payload(changed, PropSeed, Net::ValueKind::Int).AsInt());
        case State::Deal:
            return std::make_unique<Deal>(*this);
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Given:
            return std::make_unique<Given>(
                *this, Payload(changed, PropHandCard, Net::ValueKind::String).AsString());
        case State::Taken:
            return std::make_unique<Taken>(
                *this, Payload(changed, PropHandCard, Net::ValueKind::String).AsString(),
                Payload(changed, PropBoardCards, Net::ValueKind::StringArray).AsStrings());
        case State::End:
            return std::make_unique<End>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
    }
    throw std::out_of_range("state " + std::to_string(state) + " is not a Tablanet state");
}

std::string Game::StateName(int state) const {
    // Checked before the cast: with eight states, 8 or -1 comes back as plain digits instead of
    // going to ToString.
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& room) {
    FirstPlayer = PlayerAt(GetInt(room, PropFirst));
    LastPlayer = PlayerAt(GetInt(room, PropLast));
    // The starting properties hold no player count, so it comes from the seated players, who must
    // be known before the room is read.
    Table.Read(room, static_cast<int>(Core::RoomTable::Players().size()));
    InPlay = false;
}

void Game::OnHide() {
    TeamGameBase::OnHide();
    InPlay = false;
}

}  // namespace Games::Tablanet
