#include "ui/dialogs/alert_dialog.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "extensions/action_extensions.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"

namespace UI {
inline namespace Dialogs {

void AlertDialog::OnCreate() {
    if (Platform::Button* close = CloseButton.Get())
        close->OnClick().Subscribe([this] { Close(); });
    if (auto* escape = Owner().GetComponent<HideObjectOnEscape>())
        escape->OnHide = [this] { Close(); };
}

AlertDialog& AlertDialog::SetCloseCb(std::function<void()> callback) {
    _closeCb = std::move(callback);
    return *this;
}

void AlertDialog::Close() {
    // Taken first: the callback may show this dialog again with a new one.
    auto callback = std::exchange(_closeCb, nullptr);
    Hide();
    Extensions::ActionExtensions::SafeInvoke(callback);
}

}  // namespace Dialogs
}  // namespace UI
