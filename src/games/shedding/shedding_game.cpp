/*
 * Links the shedding games' position with the scene and the room. ReadFields binds the piles and
 * reads the position, ShowPosition fills the piles from it and picks the player on turn, and
 * CreateState turns an announced state and its payload into a turn or a transition. The served
 * functions work from the property set they are given instead of the position.
 */
#include "games/shedding/shedding_game.hpp"

#include <exception>
#include <stdexcept>

#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/image.hpp"
#include "games/shedding/states/transition.hpp"
#include "games/shedding/states/turn.hpp"
#include "ui/game_result.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::Shedding {

void BuildTable(const TableParts& parts) {
    // The cast is unchecked, so parts.game must be a shedding game.
    auto& game = static_cast<Game&>(parts.game);
    auto* suit = Platform::GameObject::Create("SuitImage", &game.Owner());
    suit->Transform().SetAnchoredPosition({160, 0});
    suit->Transform().SetSizeDelta({60, 60});
    game.SuitImage = suit->AddComponent<Platform::Image>();
    // The picture is only an indicator, so it must not catch clicks meant for what lies behind it.
    game.SuitImage->SetRaycastTarget(false);
    suit->SetActive(false);
    // Left without references, the dialog makes its own panel of four buttons.
    if (parts.canvas.FindChild("SuitDialog") == nullptr)
        Platform::GameObject::Create("SuitDialog", &parts.canvas)->AddComponent<UI::SuitDialog>();
}

void Game::ShowPosition() {
    const Rules::Table& now = Common();
    View.Fill(
        [&](Rules::PileRef pile) -> const Rules::Pile& { return Rules::PileOfTable(now, pile); });
    auto& players = Core::RoomTable::Players();
    // With a current seat outside the player list, CurrentPlayer keeps its earlier value.
    if (now.current >= 0 && static_cast<std::size_t>(now.current) < players.size())
        CurrentPlayer = players[static_cast<std::size_t>(now.current)];
    MirrorFields();
}

void Game::ShowSuitImage(Cards::CardSuit suit) {
    if (SuitImage == nullptr)
        return;
    // The picture is borrowed from the dialog's button for that suit; without a dialog or a button
    // picture the image appears with the sprite it already has.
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
    const std::span<const Step> steps = Steps();
    if (state < 0 || static_cast<std::size_t>(state) >= steps.size())
        return nullptr;
    // From here on the state is a valid index. Each payload value is read only for the steps that
    // carry it, so a pass or a draw does not fail for want of a card, a suit or a seed.
    const Step step = steps[static_cast<std::size_t>(state)];
    if (step == Step::Turn)
        return std::make_unique<States::Turn>(*this, state);
    States::Transition::Payload payload;
    if (step == Step::Shuffle)
        payload.seed = Payload(changed, PropSeed, Net::ValueKind::Int).AsInt();
    if (step == Step::Dropped || step == Step::DroppedWild)
        payload.card = Payload(changed, "dropCard", Net::ValueKind::String).AsString();
    if (step == Step::DroppedWild) {
        const int suit = Payload(changed, SuitKey(), Net::ValueKind::Int).AsInt();
        // Checked before the cast, because a negative number or kSuitCount itself would become a
        // suit that does not exist.
        if (suit < 0 || suit >= Cards::kSuitCount)
            throw std::out_of_range(std::string(SuitKey()) + " " + std::to_string(suit) +
                                    " out of range");
        payload.suit = static_cast<Cards::CardSuit>(suit);
    }
    return std::make_unique<States::Transition>(*this, state, std::move(payload));
}

void Game::ShowServedView(const Net::PropertySet& view) {
    const auto board = view.find("Board");
    // A missing suit becomes -1, which fails the range check below and hides the picture.
    const int suit = GetInt(view, SuitKey(), -1);
    if (board == view.end() || board->second.Kind() != Net::ValueKind::StringArray ||
        board->second.AsStrings().empty() || suit < 0 || suit >= Cards::kSuitCount) {
        HideSuitImage();
        return;
    }
    try {
        const Rules::Card top = Rules::ParseCard(board->second.AsStrings().back());
        // A valid suit alone is not enough: the picture shows only while the last card of the
        // board, its top, has the wild rank.
        if (Rules::RankOf(top) == WildRank())
            ShowSuitImage(static_cast<Cards::CardSuit>(suit));
        else
            HideSuitImage();
    } catch (const std::exception&) {
        HideSuitImage();
    }
}

void Game::ShowServedEnd(const Net::PropertySet& view) {
    HideSuitImage();
    // At the end the current seat is the winner's; the default of -1 is meant to match no seat.
    const int winner = GetInt(view, PropCurrent, -1);
    for (Core::Player* player : Core::RoomTable::Players())
        if (player->Seat == winner) {
            player->ColorAsWinner();
            ShowResult(UI::GameResult::Single(winner, 1));
        }
}

void Game::ReadFields(const Net::PropertySet& room) {
    InPlay = false;
    // Old bindings go first, so no pile stays tied to a hand from an earlier table or seating.
    View.UnbindAll();
    View.Bind(Rules::PileRef::Deck(), Deck);
    View.Bind(Rules::PileRef::Board(), Board);
    for (Core::Player* player : Core::RoomTable::Players())
        View.Bind(Rules::PileRef::Hand(player->Seat), player->Hand);
    try {
        ReadPosition(room);
    } catch (const std::exception& e) {
        // The error stops here, so the new deal is still announced to the game and its fields are
        // still mirrored after a failed read.
        Platform::Log::Error(std::string("The room holds no position of this game: ") + e.what());
    }
    OnDeal();
    MirrorFields();
}

void Game::OnHide() {
    HideSuitImage();
    // The dialog sits on the canvas and not under this game's object, so it has to be hidden
    // separately.
    if (UI::SuitDialog* dialog = UI::SuitDialog::Existing())
        dialog->Hide();
    InPlay = false;
}

}  // namespace Games::Shedding
