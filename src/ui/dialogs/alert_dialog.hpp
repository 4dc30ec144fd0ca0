#pragma once

#include <functional>

#include "engine/object.hpp"
#include "ui/dialogs/dialog.hpp"

namespace Platform {
class Button;
}

namespace UI {
inline namespace Dialogs {

// A message with one Close button. Close (or Escape, through the panel's HideObjectOnEscape)
// hides it and runs the close callback once.
class AlertDialog : public Dialog<AlertDialog> {
  public:
    Platform::Ref<Platform::Button> CloseButton;

    AlertDialog& SetCloseCb(std::function<void()> callback);
    // What the Close button does.
    void Close();

  protected:
    void OnCreate() override;

  private:
    std::function<void()> _closeCb;
};

}  // namespace Dialogs
}  // namespace UI
