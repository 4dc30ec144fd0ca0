#pragma once

#include <functional>
#include <string>

#include "engine/object.hpp"
#include "ui/dialogs/dialog.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace UI {
inline namespace Dialogs {

// A question with Confirm and Cancel. Each button hides the dialog and runs its own callback
// once; the other callback stays until it is replaced. Escape acts as Cancel.
class ConfirmDialog : public Dialog<ConfirmDialog>, public Platform::FrameHandler {
  public:
    Platform::Ref<Platform::Button> ConfirmButton;
    Platform::Ref<Platform::Text> ConfirmText;  // carries a TranslatableText
    Platform::Ref<Platform::Button> CancelButton;

    // Puts a caller's text on the Confirm button; a language change leaves it alone until the
    // dialog is hidden.
    ConfirmDialog& SetConfirmText(const std::string& text);
    ConfirmDialog& SetConfirmCb(std::function<void()> callback);
    ConfirmDialog& SetCancelCb(std::function<void()> callback);
    // Hides the dialog and gives the Confirm label back to its translation.
    void Hide() override;

    // What the buttons do.
    void Confirm();
    void Cancel();

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    std::function<void()> _confirmCb;
    std::function<void()> _cancelCb;
};

}  // namespace Dialogs
}  // namespace UI
