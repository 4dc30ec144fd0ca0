/*
 * Connects the buttons and Escape of a question dialog to Confirm and Cancel. The setters return
 * the dialog, so a caller can chain them. Confirm and Cancel share one order: take the callback
 * out, hide, then run it. Hide also hands the confirm label back to its translation, whichever way
 * the dialog is closed.
 */
#include "ui/dialogs/confirm_dialog.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "extensions/action_extensions.hpp"
#include "localization/translatable_text.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"

namespace UI {
inline namespace Dialogs {

namespace {

Localization::TranslatableText* TranslationOf(Platform::Text* label) {
    return label != nullptr ? label->Owner().GetComponent<Localization::TranslatableText>()
                            : nullptr;
}

}  // namespace

void ConfirmDialog::OnCreate() {
    if (Platform::Button* confirm = ConfirmButton.Get())
        confirm->OnClick().Subscribe([this] { Confirm(); });
    if (Platform::Button* cancel = CancelButton.Get())
        cancel->OnClick().Subscribe([this] { Cancel(); });
    // When the panel handles Escape itself, hiding goes through Cancel so that the cancel callback
    // still runs.
    if (auto* escape = Owner().GetComponent<HideObjectOnEscape>())
        escape->OnHide = [this] { Cancel(); };
}

void ConfirmDialog::OnFrame() {
    if (HideObjectOnEscape::ClaimEscape(&Owner()))
        Cancel();
}

ConfirmDialog& ConfirmDialog::SetConfirmText(const std::string& text) {
    // The translation is switched off before the text is set, so that it cannot write over it.
    if (auto* translation = TranslationOf(ConfirmText.Get()))
        translation->SetEnabled(false);
    if (Platform::Text* label = ConfirmText.Get())
        label->SetText(text);
    return *this;
}

ConfirmDialog& ConfirmDialog::SetConfirmCb(std::function<void()> callback) {
    _confirmCb = std::move(callback);
    return *this;
}

ConfirmDialog& ConfirmDialog::SetCancelCb(std::function<void()> callback) {
    _cancelCb = std::move(callback);
    return *this;
}

void ConfirmDialog::Hide() {
    Dialog<ConfirmDialog>::Hide();
    if (auto* translation = TranslationOf(ConfirmText.Get())) {
        translation->SetEnabled(true);
        // Otherwise the caller's text would stay on the button of the next question.
        translation->UpdateTranslation();
    }
}

void ConfirmDialog::Confirm() {
    // Emptying the field first makes a second Confirm run nothing. Since Hide comes before the
    // call, a callback may set up the next question without its label being reset or its dialog
    // hidden.
    auto callback = std::exchange(_confirmCb, nullptr);
    Hide();
    Extensions::ActionExtensions::SafeInvoke(callback);
}

void ConfirmDialog::Cancel() {
    auto callback = std::exchange(_cancelCb, nullptr);
    Hide();
    Extensions::ActionExtensions::SafeInvoke(callback);
}

}  // namespace Dialogs
}  // namespace UI
