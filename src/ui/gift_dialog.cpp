/*
 * Lets the player choose gifts for one seat and sends them through the room. Show stores the
 * recipient, and each toggle change updates _activeToggles, which holds the choices in the order
 * they were made and decides whether Confirm is usable. Confirming writes the gift names to the
 * room's properties and notifies the recipient. Hiding only deactivates the object; the choice is
 * reset in OnDeactivate, however the dialog was closed.
 */
#include "ui/gift_dialog.hpp"

#include <algorithm>

#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "core/sprites.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "net/callback_component.hpp"
#include "net/room.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/gift_catalog.hpp"

namespace UI {

GiftDialog* GiftDialog::Existing() {
    // The argument asks for inactive objects too, since a hidden dialog has to be found before it
    // can be shown.
    return Platform::GameObject::FindObjectOfType<GiftDialog>(true);
}

void GiftDialog::InstallHook() {
    // Captures nothing and looks the dialog up on each call, so the hook outlives any one dialog
    // and does nothing while there is none.
    Core::Player::GiftDialogHook() = [](Core::Player& player) {
        if (GiftDialog* dialog = Existing())
            dialog->Show(player);
    };
}

void GiftDialog::HideIfShown() {
    if (GiftDialog* dialog = Existing(); dialog != nullptr && dialog->IsShown())
        dialog->Hide();
}

void GiftDialog::OnCreate() {
    if (ConfirmButton != nullptr) {
        ConfirmButton->OnClick().Subscribe([this] { OnConfirmClick(); });
        ConfirmButton->SetInteractable(false);
    }
    if (CancelButton != nullptr)
        CancelButton->OnClick().Subscribe([this] { OnCancelClick(); });
    BuildToggles();
    if (ToggleTemplate != nullptr)
        ToggleTemplate->Owner().SetActive(false);
}

void GiftDialog::BuildToggles() {
    Core::Sprites* sprites = Core::Sprites::Instance();
    // Returning here leaves _toggles empty, which makes OnActivate try again at the next opening.
    if (sprites == nullptr || ToggleTemplate == nullptr || TogglesParent == nullptr)
        return;
    for (const Platform::SpriteRef& gift : GiftCatalog::InDialogOrder(sprites->Gifts)) {
        if (!gift)
            continue;
        Platform::GameObject* copy =
            Platform::GameObject::Instantiate(ToggleTemplate->Owner(), TogglesParent);
        auto* toggle = copy ? copy->GetComponent<Platform::Toggle>() : nullptr;
        if (toggle == nullptr) {
            Platform::Log::Error("The gift toggle template made no toggle");
            return;
        }
        copy->SetName(gift->name);
        if (Platform::GameObject* picture = copy->FindChild(GiftImageName))
            if (auto* image = picture->GetComponent<Platform::Image>())
                image->SetSprite(gift);
        // Set silently and before the subscription, so the starting state never reaches
        // OnToggleValueChanged.
        toggle->SetIsOnWithoutNotify(false);
        toggle->OnValueChanged().Subscribe(
            [this, toggle](bool isOn) { OnToggleValueChanged(toggle, isOn); });
        // When OnActivate does the building, the template is already switched off, so each copy is
        // activated explicitly.
        copy->SetActive(true);
        _toggles.push_back({toggle, gift->name});
    }
}

void GiftDialog::OnActivate() {
    if (_toggles.empty())
        BuildToggles();  // the pictures were not configured yet when the dialog was made
}

void GiftDialog::Show(Core::Player& player) {
    // Stored before activation, because OnFrame hides a dialog that has no player.
    _player = &player;
    if (auto* modal = Owner().GetComponent<UI::Modal>())
        modal->Show();
    else
        Owner().SetActive(true);
}

void GiftDialog::Hide() {
    Owner().SetActive(false);
}

bool GiftDialog::IsShown() const {
    return Owner().ActiveInHierarchy();
}

void GiftDialog::OnFrame() {
    // The seat is gone (its player left before the game, or the room closed): nobody to gift.
    if (!_player)
        Hide();
}

void GiftDialog::OnToggleValueChanged(Platform::Toggle* toggleChanged, bool isOn) {
    // The list still has its size from before this change. With a limit of 3, the third choice
    // locks the unchosen toggles at the end of this method; switching one off then enters with 3,
    // unlocks them here and leaves 2.
    if (_activeToggles.size() == MaxGifts)
        SetFreeTogglesUsable(true);
    auto found = std::find(_activeToggles.begin(), _activeToggles.end(), toggleChanged);
    // The lookups make a repeated notification harmless: a toggle is not added twice, nor removed
    // when absent.
    if (isOn && found == _activeToggles.end())
        _activeToggles.emplace_back(toggleChanged);
    else if (!isOn && found != _activeToggles.end())
        _activeToggles.erase(found);
    if (ConfirmButton != nullptr)
        ConfirmButton->SetInteractable(!_activeToggles.empty());
    if (_activeToggles.size() == MaxGifts)
        SetFreeTogglesUsable(false);
}

void GiftDialog::SetFreeTogglesUsable(bool usable) {
    for (const Entry& entry : _toggles) {
        Platform::Toggle* toggle = entry.toggle.Get();
        // Chosen toggles are skipped, so they can still be switched off when the limit is reached.
        if (toggle != nullptr && !toggle->IsOn())
            toggle->SetInteractable(usable);
    }
}

void GiftDialog::OnConfirmClick() {
    // Read before Hide, which deactivates the dialog and so leads to OnDeactivate clearing the
    // choice.
    const std::vector<std::string> gifts = ChosenGifts();
    if (gifts.empty())
        return;
    Platform::Ref<Core::Player> recipient = _player;
    Hide();
    if (!recipient)
        return;

    Net::RoomClient* client = Net::CallbackComponent::Client();
    // The dialog is already closed here, so without a room the choice is dropped rather than kept
    // for another try.
    if (client == nullptr || client->CurrentRoom() == nullptr)
        return;
    // The key comes from the recipient's seat, and the whole list goes in as one value.
    client->SetProperties({{Core::Player::PropGifts(recipient->Seat), Net::Value(gifts)}});

    const Core::Player* me = Core::RoomTable::Me();
    const std::string myName =
        me != nullptr ? me->Username : Core::LobbySelections::Current().UserName;
    for (const Net::Member& member : client->CurrentRoom()->members) {
        // Members are matched by nickname against the player's Id. If none matches, the property
        // is still set but nobody is called.
        if (member.nickname == recipient->Id) {
            client->CallMember(member.actor, Core::RoomTable::GiftReceivedMethod,
                               {Net::Value(myName)});
            break;
        }
    }
}

void GiftDialog::OnCancelClick() {
    Hide();
}

void GiftDialog::OnDeactivate() {
    // The next opening starts with nothing chosen.
    const auto active = _activeToggles;
    // Runs over a copy, because SetIsOn(false) leads to OnToggleValueChanged, which erases from
    // _activeToggles and would invalidate this loop's iterators.
    for (const auto& toggle : active) {
        if (Platform::Toggle* t = toggle.Get())
            t->SetIsOn(false);
    }
    // Removes the entries of destroyed toggles, which the loop skipped. With the live choices
    // switched off, the next call unlocks them along with the rest.
    _activeToggles.clear();
    SetFreeTogglesUsable(true);
    if (ConfirmButton != nullptr)
        ConfirmButton->SetInteractable(false);
}

std::vector<std::string> GiftDialog::GiftNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _toggles)
        names.push_back(entry.name);
    return names;
}

// Names come in the order of choosing; a toggle that no longer exists adds none.
std::vector<std::string> GiftDialog::ChosenGifts() const {
    std::vector<std::string> names;
    for (const auto& toggle : _activeToggles) {
        if (const Entry* entry = EntryOf(toggle.Get()))
            names.push_back(entry->name);
    }
    return names;
}

// Null means either an unknown name or a toggle that is gone; with equal names the first entry
// decides.
Platform::Toggle* GiftDialog::ToggleOf(std::string_view giftName) const {
    for (const Entry& entry : _toggles) {
        if (entry.name == giftName)
            return entry.toggle.Get();
    }
    return nullptr;
}

const GiftDialog::Entry* GiftDialog::EntryOf(const Platform::Toggle* toggle) const {
    // Without this test, null would match the first entry whose toggle has been destroyed and
    // return the wrong gift.
    if (toggle == nullptr)
        return nullptr;
    for (const Entry& entry : _toggles) {
        if (entry.toggle.Get() == toggle)
            return &entry;
    }
    return nullptr;
}

}  // namespace UI
