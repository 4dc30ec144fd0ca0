#pragma once

// The settings dialog and, inside it, the language picker, on the 1280 x 720 reference canvas.
// Settings: the title, the language button (it shows the current language's name), the "ask
// before leaving a room" toggle and a Close button. The language picker shows each language's
// name in that language. Both start closed; Escape closes the top one. Header only, like the
// other scene parts.
//
//   App::SettingsPanel settings = App::SettingsPanel::Build(lobbyScene.Canvas);
//   settings.OpenWith(settingsButton);

#include <string>

#include "core/screens.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/translatable_text.hpp"
#include "localization/translate.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/languages_dialog.hpp"
#include "ui/settings_dialog.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

class SettingsPanel {
  public:
    static constexpr Platform::Vec2 BoxSize{640, 420};
    static constexpr Platform::Vec2 LanguagesBoxSize{480, 420};

    UI::SettingsDialog* Dialog = nullptr;
    UI::LanguagesDialog* Languages = nullptr;
    Platform::Button* LanguageButton = nullptr;
    Platform::Toggle* ConfirmLeaveToggle = nullptr;
    Platform::Button* CloseButton = nullptr;

    // Builds both dialogs, closed, under the canvas; the language picker becomes its type's
    // instance.
    static SettingsPanel Build(Platform::GameObject* canvas) {
        SettingsPanel built;
        auto* root = Platform::GameObject::Create("SettingsDialog", canvas);
        // Closed from the start: the dialog's creation waits until its references are set.
        root->SetActive(false);
        root->SetTag(Core::Screens::CustomModalTag);
        root->Transform().ResetRect();
        root->AddComponent<Platform::Image>()->SetColor(UI::Style::Shade);
        root->AddComponent<UI::Modal>();
        root->AddComponent<UI::HideObjectOnEscape>();

        auto* box = AddBox(root, BoxSize);
        AddText(box, "SettingsLabel", "", {0, BoxSize.y / 2 - 40}, {500, 50}, true);
        built.LanguageButton = AddButton(box, "LanguageButton", {0, 70}, {360, 60});
        AddText(&built.LanguageButton->Owner(), "LanguageLabel", "", {0, 0}, {360, 60}, true);

        auto* toggleObject = Platform::GameObject::Create("ConfirmLeaveToggle", box);
        Place(toggleObject, {0, -30}, {440, 60});
        auto* toggleImage = toggleObject->AddComponent<Platform::Image>();
        toggleImage->SetColor(UI::Style::Toggle);
        auto* check = Platform::GameObject::Create("Checkmark", toggleObject);
        Place(check, {-440 / 2 + 25, 0}, {26, 26});
        auto* mark = check->AddComponent<Platform::Image>();
        mark->SetColor(UI::Style::Mark);
        mark->SetRaycastTarget(false);
        built.ConfirmLeaveToggle = toggleObject->AddComponent<Platform::Toggle>();
        built.ConfirmLeaveToggle->SetTargetGraphic(toggleImage);
        built.ConfirmLeaveToggle->SetGraphic(mark);
        AddText(toggleObject, "ConfirmLeaveLabel", "", {20, 0}, {380, 60}, true);

        built.CloseButton = AddButton(box, "CloseButton", {0, -BoxSize.y / 2 + 50}, {200, 56});
        AddText(&built.CloseButton->Owner(), "CloseLabel", "", {0, 0}, {200, 56}, true);
        built.CloseButton->OnClick().Subscribe([root] { root->SetActive(false); });

        built.Languages = BuildLanguages(root);

        built.Dialog = root->AddComponent<UI::SettingsDialog>();
        built.Dialog->LanguageButton = built.LanguageButton;
        built.Dialog->ConfirmLeaveToggle = built.ConfirmLeaveToggle;

        // Held as the instance while it is active for a moment: a closed dialog is not found
        // by a scene search.
        Platform::GameObject* languages = &built.Languages->Owner();
        root->SetActive(true);
        languages->SetActive(true);
        UI::LanguagesDialog::Instance();
        languages->SetActive(false);
        root->SetActive(false);
        return built;
    }

    // Makes a button open the settings.
    void OpenWith(Platform::Button* button) const {
        if (button == nullptr)
            return;
        UI::SettingsDialog* dialog = Dialog;
        button->OnClick().Subscribe([dialog] { dialog->Show(); });
    }

  private:
    // Inside the settings panel, so that it is drawn over it and closes with it.
    static UI::LanguagesDialog* BuildLanguages(Platform::GameObject* settings) {
        using Language = Localization::Translate::Language;
        auto* root = Platform::GameObject::Create("LanguagesDialog", settings);
        root->SetActive(false);
        root->Transform().ResetRect();
        root->AddComponent<Platform::Image>()->SetColor(UI::Style::Shade);
        root->AddComponent<UI::HideObjectOnEscape>();
        auto* box = AddBox(root, LanguagesBoxSize);

        auto button = [box](const char* name, Language language, float y) {
            Platform::Button* b = AddButton(box, name, {0, y}, {360, 64});
            const std::string own = Localization::Translate::Lookup(
                Localization::Translate::Translation::Language, language);
            AddText(&b->Owner(), "Name", own, {0, 0}, {360, 64}, false);
            return b;
        };
        auto* dialog = root->AddComponent<UI::LanguagesDialog>();
        dialog->EnglishButton = button("EnglishButton", Language::English, 135);
        dialog->SlovenianButton = button("SlovenianButton", Language::Slovene, 45);
        dialog->SerboCroatianButton = button("SerboCroatianButton", Language::SerboCroatian, -45);
        dialog->RomanianButton = button("RomanianButton", Language::Romanian, -135);
        return dialog;
    }

    static void Place(Platform::GameObject* object, Platform::Vec2 at, Platform::Vec2 size) {
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta(size);
    }

    static Platform::GameObject* AddBox(Platform::GameObject* parent, Platform::Vec2 size) {
        auto* box = Platform::GameObject::Create("Box", parent);
        box->Transform().SetSizeDelta(size);
        box->AddComponent<Platform::Image>()->SetColor(UI::Style::Panel);
        return box;
    }

    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text, Platform::Vec2 at, Platform::Vec2 size,
                                   bool translated) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetFontSize(UI::Style::Label);
        label->SetRaycastTarget(false);
        if (translated)
            object->AddComponent<Localization::TranslatableText>();
        return label;
    }

    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       Platform::Vec2 at, Platform::Vec2 size) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Button);
        auto* button = object->AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(image);
        return button;
    }
};

}  // namespace App
