#pragma once

#include "engine/component.hpp"

namespace Platform {
class Button;
class Toggle;
}  // namespace Platform

namespace UI {

// The settings panel: a button that opens the language picker and the "ask before leaving a
// room" toggle, which shows and writes Shared::HasConfirmation.
class SettingsDialog : public Platform::Component {
  public:
    Platform::Button* LanguageButton = nullptr;
    Platform::Toggle* ConfirmLeaveToggle = nullptr;

    void ShowLanguages();
    void OnConfirmLeaveToggleChanged(bool hasConfirmation);

    // Opens the panel on top of the screen (through its Modal when it has one).
    void Show();
    void Hide();
    bool IsShown() const;

  protected:
    void OnCreate() override;
    void OnActivate() override;

  private:
    void ShowStoredConfirmation();
};

}  // namespace UI
