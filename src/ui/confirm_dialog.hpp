#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace UI {

// A panel asking to confirm an action, with confirm and cancel buttons. Confirm runs the action
// and closes; cancel only closes.
class ConfirmDialog : public Platform::Component {
  public:
    Platform::Text* ContentText = nullptr;
    Platform::Text* ConfirmLabel = nullptr;
    Platform::Button* ConfirmButton = nullptr;
    Platform::Button* CancelButton = nullptr;

    // The dialog of this client (made on first use over the top canvas), shown.
    static ConfirmDialog& ShowNew(const std::string& content, const std::string& confirmLabel,
                                  std::function<void()> onConfirm);
    // The dialog of this client if it has been made, else null.
    static ConfirmDialog* Existing();

    bool IsShown() const;
    void Close();

  protected:
    void OnCreate() override;

  private:
    static ConfirmDialog& Make();

    std::function<void()> _onConfirm;
};

}  // namespace UI
