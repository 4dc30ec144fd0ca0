/*
 * Connects the room's properties to what players see: the rules position in Table, the meld piles
 * and the state objects. ReadFields loads a room into Table and binds the piles, and CreateState
 * turns a state value and its payload into the object that handles it. As positions are shown, the
 * callback given to Table keeps CurrentPlayer, BoardCard and Refills in step for the states to
 * read. BeforeActivate makes the piles once; until then ReadFields has no melds to bind.
 */
#include "games/remi/game.hpp"

#include <algorithm>
#include <stdexcept>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/spread_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/image.hpp"
#include "games/remi/states/end.hpp"
#include "games/remi/states/play.hpp"
#include "games/remi/states/played.hpp"
#include "games/remi/states/shuffle.hpp"
#include "games/remi/states/start.hpp"
#include "games/remi/states/state.hpp"
#include "games/remi/states/take.hpp"
#include "games/remi/states/took.hpp"
#include "games/remi/states/vote.hpp"
#include "localization/translate.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/suit_dialog.hpp"
#include "ui/timer.hpp"

namespace Games::Remi {

namespace {

// Melds lie in three rows of three on either side of the top hand, below the last play's note,
// above the side hands, the deck and the board and clear of the seat boxes and the buttons: 18
// places, one more than a deck can fill. Each takes its cards in one rectangle, smaller as a run
// grows.
constexpr Platform::Vec2 kMeldArea{144, 42};
constexpr Platform::Vec2 kMeldCardSize{44, 62};

// Numbers run along a row across both sides before going down to the next: meld 7 gives column 1
// and row 1, so (-403, 171). The arrays hold for 0 to 17; a higher number would read past them.
Platform::Vec2 MeldAt(int meld) {
    constexpr float kRowY[] = {217, 171, 125};
    constexpr float kColumnX[] = {-553, -403, -253, 253, 403, 553};
    return {kColumnX[meld % 6], kRowY[meld / 6]};
}

}  // namespace

// Table is declared ahead of BoardCard and Refills, so these do not exist yet while it is being
// built. The callback may run once construction is over, not before.
Game::Game()
    : Table(*this, [this](const ::Rules::Remi::Position& shown) {
          CurrentPlayer = PlayerAt(shown.current);
          BoardCard = shown.boardCard ? ::Rules::CardName(*shown.boardCard) : std::string();
          Refills = shown.refills;
      }) {}

std::string Game::MeldKey(int meld) {
    return ::Rules::Remi::MeldKey(meld);
}

void Game::ShowIllegalMove() {
    using Localization::Translate;
    if (!UI::Popup::ShowNew(Translate::Get(Translate::Translation::ErrIllegalMove)))
        Platform::Log::Warning("Move not allowed (no alert dialog)");
}

// Stops at the first empty pile, so piles have to be filled without gaps: with 3, 4 and 0 cards it
// returns 2. That count is also the number Play::TryMeld gives the next new meld.
int Game::MeldCount() const {
    int count = 0;
    while (count < static_cast<int>(Melds.size()) &&
           !Melds[static_cast<std::size_t>(count)]->Cards.empty())
        ++count;
    return count;
}

// Looks the card up by object name. The result is empty once the card has left the hand, as it is
// for a turn that took from the deck.
std::optional<int> Game::BoardCardAt() const {
    if (BoardCard.empty() || CurrentPlayer == nullptr || CurrentPlayer->Hand == nullptr)
        return std::nullopt;
    const auto& hand = CurrentPlayer->Hand->Cards;
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (hand[i]->Owner().Name() == BoardCard)
            return static_cast<int>(i);
    return std::nullopt;
}

// A stopped or missing timer leaves the last reading alone, so a call after the stop loses
// nothing.
void Game::NoteTurnSpent() {
    if (Timer != nullptr && Timer->Running())
        TurnSpent = Timer->Elapsed();
}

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
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Played:
            return std::make_unique<Played>(
                *this, Payload(changed, PropMeld, Net::ValueKind::Int).AsInt(),
                Payload(changed, PropPlayCards, Net::ValueKind::StringArray).AsStrings());
        case State::End:
            return std::make_unique<End>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
    }
    throw std::out_of_range("state " + std::to_string(state) + " is not a Remi state");
}

std::string Game::StateName(int state) const {
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& room) {
    // The turn under way and the bots' memory belong to this client, so they are cleared rather
    // than read from the room.
    InPlay = false;
    TurnSpent = 0;
    DiscardsMade.Clear();
    Table.Read(room, static_cast<int>(Core::RoomTable::Players().size()));
    for (std::size_t m = 0; m < Melds.size(); ++m)
        Table.View().Bind(::Rules::PileRef::Meld(static_cast<int>(m)), Melds[m]);
    Refills = GetInt(room, PropRefills, 0);
    const auto it = room.find(PropBoardCard);
    BoardCard = it != room.end() && it->second.Kind() == Net::ValueKind::String
                    ? it->second.AsString()
                    : std::string();
}

void Game::CreateMeldPiles() {
    for (int m = 0; m < kMaxMelds; ++m) {
        auto* object = Platform::GameObject::Create(MeldKey(m), &Owner());
        object->Transform().SetAnchoredPosition(MeldAt(m));
        object->Transform().SetSizeDelta(kMeldArea);
        // A drop target for lay-offs.
        auto* target = object->AddComponent<Platform::Image>();
        target->SetRaycastTarget(true);
        target->SetColor({1, 1, 1, 0.08f});
        auto* pile = object->AddComponent<Cards::SpreadStack>();
        pile->SetEnabled(false);
        pile->CardSize = kMeldCardSize;
        pile->Gap = 2;
        pile->AreCardsShown = true;
        // Pushed in number order: the index in Melds is the meld's number for Bind, MeldCount and
        // Play's drop targets.
        Melds.push_back(pile);
    }
}

void Game::BeforeActivate() {
    if (Melds.empty())
        CreateMeldPiles();
    // Each pile fills itself from its room property: a late joiner sees the melds.
    for (Cards::CardStack* pile : Melds) {
        // Going off first makes a pile that was still enabled go through enabling again.
        pile->SetEnabled(false);
        pile->SetEnabled(true);
    }
}

void Game::OnHide() {
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        dialog->Hide();
    // The piles are switched off but stay in Melds, so the next BeforeActivate finds them and
    // creates no second set.
    for (Cards::CardStack* pile : Melds)
        pile->SetEnabled(false);
    InPlay = false;
}

}  // namespace Games::Remi
