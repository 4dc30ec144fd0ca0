#include "games/maumau/game.hpp"

#include <algorithm>
#include <stdexcept>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "games/maumau/states/dropped.hpp"
#include "games/maumau/states/dropped_jack.hpp"
#include "games/maumau/states/end.hpp"
#include "games/maumau/states/passed.hpp"
#include "games/maumau/states/play.hpp"
#include "games/maumau/states/shuffle.hpp"
#include "games/maumau/states/start.hpp"
#include "games/maumau/states/state.hpp"
#include "games/maumau/states/surrended.hpp"
#include "games/maumau/states/taken.hpp"
#include "games/maumau/states/vote.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::Maumau {

namespace {

Cards::CardSuit SuitPayload(const Net::PropertySet& changed) {
    const int suit = Game::Payload(changed, Game::PropChosenSuit, Net::ValueKind::Int).AsInt();
    if (suit < 0 || suit >= Cards::kSuitCount)
        throw std::out_of_range("jack suit " + std::to_string(suit) + " out of range");
    return static_cast<Cards::CardSuit>(suit);
}

}  // namespace

Rules::Face Game::FaceOf(const Cards::Card& card) {
    return {card.Suit, card.Rank};
}

Core::Player* Game::NextPlayer() {
    if (CurrentPlayer == nullptr)
        return nullptr;
    return IsClockwise ? &Core::Rum::Right(*CurrentPlayer) : &Core::Rum::Left(*CurrentPlayer);
}

bool Game::SevensPending() const {
    if (Board == nullptr || Board->Cards.empty())
        return false;
    return Rules::SevensPending(FaceOf(*Board->Cards.back()), HasTakenCard, SevensDropped);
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
        case State::DroppedJack:
            return std::make_unique<DroppedJack>(
                *this, Payload(changed, PropDropCard, Net::ValueKind::String).AsString(),
                SuitPayload(changed));
        case State::Passed:
            return std::make_unique<Passed>(*this);
        case State::Surrended:
            return std::make_unique<Surrended>(*this);
        case State::Taken:
            return std::make_unique<Taken>(*this);
        case State::End:
            return std::make_unique<End>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
    }
    // Not one of ours: ignored without an error.
    return nullptr;
}

std::string Game::StateName(int state) const {
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& room) {
    auto flag = [&room](const char* key, bool fallback) {
        auto it = room.find(key);
        return it != room.end() && it->second.Kind() == Net::ValueKind::Bool ? it->second.AsBool()
                                                                             : fallback;
    };
    HasTakenCard = flag(PropTaken, false);
    IsClockwise = flag(PropClockwise, true);
    SevensDropped = std::max(0, GetInt(room, PropSevens, 0));
    const int suit = GetInt(room, PropChosenSuit, 0);
    ChosenSuit = (suit >= 0 && suit < Cards::kSuitCount) ? static_cast<Cards::CardSuit>(suit)
                                                         : Cards::CardSuit::Club;
    InPlay = false;
}

void Game::OnHide() {
    HideSuitImage();
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        dialog->Hide();
    InPlay = false;
}

}  // namespace Games::Maumau
