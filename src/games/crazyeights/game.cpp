#include "games/crazyeights/game.hpp"

#include <stdexcept>

#include "cards/card.hpp"
#include "cards/card_name.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "games/crazyeights/states/dropped.hpp"
#include "games/crazyeights/states/dropped_eight.hpp"
#include "games/crazyeights/states/end.hpp"
#include "games/crazyeights/states/passed.hpp"
#include "games/crazyeights/states/play.hpp"
#include "games/crazyeights/states/shuffle.hpp"
#include "games/crazyeights/states/start.hpp"
#include "games/crazyeights/states/state.hpp"
#include "games/crazyeights/states/taken.hpp"
#include "games/crazyeights/states/vote.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::CrazyEights {

namespace {

Cards::CardSuit SuitPayload(const Net::PropertySet& changed) {
    const int suit = Game::Payload(changed, Game::PropChosenSuit, Net::ValueKind::Int).AsInt();
    if (suit < 0 || suit >= Cards::kSuitCount)
        throw std::out_of_range("chosen suit " + std::to_string(suit) + " out of range");
    return static_cast<Cards::CardSuit>(suit);
}

}  // namespace

Rules::Face Game::FaceOf(const Cards::Card& card) {
    return {card.Suit, card.Rank};
}

Cards::CardSuit Game::BotSuit() {
    std::vector<Rules::Face> hand;
    if (CurrentPlayer != nullptr && CurrentPlayer->Hand != nullptr)
        for (const Cards::Card* card : CurrentPlayer->Hand->Cards)
            hand.push_back(FaceOf(*card));
    const auto order = Rules::SuitsInBotOrder(hand);
    return order[static_cast<std::size_t>(EightsLaid.Visit(Position()))];
}

std::string Game::Position() const {
    std::string text;
    auto add = [&](const Cards::CardStack* pile) { PositionMemory::AddPile(text, pile); };
    for (const Core::Player* player : Core::Rum::Players())
        add(player->Hand);
    add(Deck);
    add(Board);
    text += std::to_string(static_cast<int>(ChosenSuit)) + '|';
    text += std::to_string(CurrentPlayer != nullptr ? CurrentPlayer->Seat : -1);
    return text;
}

void Game::ShowSuitImage(Cards::CardSuit suit) {
    if (SuitImage == nullptr)
        return;
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        if (Platform::Image* picture = dialog->ImageOf(suit))
            SuitImage->SetSprite(picture->GetSprite());
    SuitImage->Owner().SetActive(true);
}

void Game::HideSuitImage() {
    if (SuitImage != nullptr)
        SuitImage->Owner().SetActive(false);
}

std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    using namespace States;
    switch (static_cast<State>(state)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(
                *this, Payload(changed, PropSeed, Net::ValueKind::Int).AsInt());
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Dropped:
            return std::make_unique<Dropped>(
                *this, Payload(changed, PropDropCard, Net::ValueKind::String).AsString());
        case State::DroppedEight:
            return std::make_unique<DroppedEight>(
                *this, Payload(changed, PropDropCard, Net::ValueKind::String).AsString(),
                SuitPayload(changed));
        case State::Passed:
            return std::make_unique<Passed>(*this);
        case State::Taken:
            return std::make_unique<Taken>(*this);
        case State::End:
            return std::make_unique<End>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
    }
    throw std::out_of_range("state " + std::to_string(state) + " is not a Crazy Eights state");
}

std::string Game::StateName(int state) const {
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& room) {
    const int suit = GetInt(room, PropChosenSuit, 0);
    ChosenSuit = (suit >= 0 && suit < Cards::kSuitCount) ? static_cast<Cards::CardSuit>(suit)
                                                         : Cards::CardSuit::Club;
    InPlay = false;
    EightsLaid.Clear();
}

void Game::OnHide() {
    HideSuitImage();
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        dialog->Hide();
    InPlay = false;
}

}  // namespace Games::CrazyEights
