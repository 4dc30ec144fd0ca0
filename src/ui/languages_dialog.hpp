#pragma once

#include "localization/translate.hpp"
#include "utils/singleton_component.hpp"

namespace Platform {
class Button;
}

namespace UI {

// The language picker: four buttons, each switching the whole interface to its language and
// closing the dialog.
class LanguagesDialog : public Utils::SingletonComponent<LanguagesDialog> {
  public:
    Platform::Button* EnglishButton = nullptr;
    Platform::Button* SerboCroatianButton = nullptr;
    Platform::Button* SlovenianButton = nullptr;
    Platform::Button* RomanianButton = nullptr;

    void ChangeLanguage(Localization::Translate::Language language);

    void Show();
    bool IsShown() const;

  protected:
    void OnCreate() override;
};

}  // namespace UI
