/*
 * Shows a progress message and leads the button, the Escape component's OnHide and the panel's own
 * Escape claim into Cancel.
 */
#include "ui/dialogs/loading_panel.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "extensions/action_extensions.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"

namespace UI {
inline namespace Dialogs {

void LoadingPanel::OnCreate() {
    if (Platform::Button* cancel = CancelButton.Get())
        cancel->OnClick().Subscribe([this] { Cancel(); });
    if (auto* escape = Owner().GetComponent<HideObjectOnEscape>())
        escape->OnHide = [this] { Cancel(); };
}

void LoadingPanel::OnFrame() {
    if (HideObjectOnEscape::ClaimEscape(&Owner()))
        Cancel();
}

void LoadingPanel::Show(const std::string& text) {
    if (Platform::Text* message = MessageText.Get())
        message->SetText(text);
    Modal::Show();
}

// The callback is stored first, so the text-only Show called here must leave it alone.
void LoadingPanel::Show(const std::string& text, std::function<void()> cancelCb) {
    _cancelCb = std::move(cancelCb);
    Show(text);
}

void LoadingPanel::Cancel() {
    // Emptying the member before the call makes a second Cancel run nothing, and a callback that
    // shows the panel again keeps its new callback.
    auto callback = std::exchange(_cancelCb, nullptr);
    Hide();
    Extensions::ActionExtensions::SafeInvoke(callback);
}

}  // namespace Dialogs
}  // namespace UI
