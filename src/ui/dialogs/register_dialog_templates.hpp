#pragma once

namespace UI {
inline namespace Dialogs {

// Registers the resource templates "AlertDialog", "ConfirmDialog", "LoadingPanel" and "Popup"
// in the current engine, laid out for the 1280 x 720 reference canvas. Each builds its panel
// inactive; Show puts it on screen.
void RegisterDialogTemplates();

}  // namespace Dialogs
}  // namespace UI
