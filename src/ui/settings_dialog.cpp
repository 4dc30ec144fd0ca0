/*
 * Ties a toggle to the shared confirmation setting and a button to the language picker. The stored
 * value is read at creation and again at each activation, and a change made by the user is written
 * straight back, so the panel holds no copy of its own. Missing controls or a missing shared
 * object are passed over.
 */
#include "ui/settings_dialog.hpp"

#include "core/shared.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/languages_dialog.hpp"

namespace UI {

void SettingsDialog::OnCreate() {
    if (LanguageButton != nullptr)
        LanguageButton->OnClick().Subscribe([this] { ShowLanguages(); });
    ShowStoredConfirmation();
    if (ConfirmLeaveToggle != nullptr)
        ConfirmLeaveToggle->OnValueChanged().Subscribe(
            [this](bool on) { OnConfirmLeaveToggleChanged(on); });
}

void SettingsDialog::OnActivate() {
    ShowStoredConfirmation();
}

void SettingsDialog::ShowStoredConfirmation() {
    Core::Shared* shared = Core::Shared::Instance();
    // Set without notifying, since the toggle's event would write the value just read back to the
    // shared object.
    if (shared != nullptr && ConfirmLeaveToggle != nullptr)
        ConfirmLeaveToggle->SetIsOnWithoutNotify(shared->HasConfirmation());
}

void SettingsDialog::ShowLanguages() {
    if (LanguagesDialog* languages = LanguagesDialog::Instance())
        languages->Show();
}

void SettingsDialog::OnConfirmLeaveToggleChanged(bool hasConfirmation) {
    if (Core::Shared* shared = Core::Shared::Instance())
        shared->SetHasConfirmation(hasConfirmation);
}

void SettingsDialog::Show() {
    if (auto* modal = Owner().GetComponent<Modal>())
        modal->Show();
    else
        Owner().SetActive(true);
}

void SettingsDialog::Hide() {
    Owner().SetActive(false);
}

bool SettingsDialog::IsShown() const {
    return Owner().ActiveInHierarchy();
}

}  // namespace UI
