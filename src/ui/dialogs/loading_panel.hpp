#pragma once

#include <functional>
#include <string>

#include "engine/object.hpp"
#include "ui/dialogs/modal.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace UI {
inline namespace Dialogs {

// A message shown while something is on its way, with a Cancel button (Escape acts as Cancel).
class LoadingPanel : public Modal, public Platform::FrameHandler {
  public:
    Platform::Ref<Platform::Text> MessageText;
    Platform::Ref<Platform::Button> CancelButton;

    using Modal::Show;
    void Show(const std::string& text);
    void Show(const std::string& text, std::function<void()> cancelCb);
    // What the Cancel button does: hides the panel and runs the cancel callback once.
    void Cancel();

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    std::function<void()> _cancelCb;
};

}  // namespace Dialogs
}  // namespace UI
