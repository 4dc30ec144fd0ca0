/*
 * Subscribes the language buttons that are set to one shared handler, which loads the language and
 * then deactivates the dialog's object.
 */
#include "ui/languages_dialog.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/dialogs/modal.hpp"

namespace UI {

void LanguagesDialog::OnCreate() {
    using Language = Localization::Translate::Language;
    const std::pair<Platform::Button*, Language> buttons[] = {
        {EnglishButton, Language::English},
        {SerboCroatianButton, Language::SerboCroatian},
        {SlovenianButton, Language::Slovene},
        {RomanianButton, Language::Romanian},
    };
    for (auto [button, language] : buttons) {
        // The init-capture copies the language out of the structured binding, so the handler does
        // not depend on the local array once OnCreate has returned.
        if (button != nullptr)
            button->OnClick().Subscribe([this, language = language] { ChangeLanguage(language); });
    }
}

void LanguagesDialog::ChangeLanguage(Localization::Translate::Language language) {
    // Without a Translate instance nothing is loaded, yet the dialog still closes.
    if (auto* translate = Localization::Translate::Instance())
        translate->LoadLanguage(language);
    Owner().SetActive(false);
}

void LanguagesDialog::Show() {
    if (auto* modal = Owner().GetComponent<Modal>())
        modal->Show();
    else
        Owner().SetActive(true);
}

bool LanguagesDialog::IsShown() const {
    return Owner().ActiveInHierarchy();
}

}  // namespace UI
