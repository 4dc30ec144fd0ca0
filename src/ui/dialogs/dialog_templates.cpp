/*
 * Hands out the shared dialogs by one path: an accessor fetches the singleton and passes its own
 * slot and resource name to Made, which returns the dialog already there or builds a new one. The
 * quitting flag is tested before the slot, so even a dialog that exists is withheld once it is
 * set.
 */
#include "ui/dialogs/dialog_templates.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/templates.hpp"
#include "ui/dialogs/alert_dialog.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/loading_panel.hpp"

namespace UI {
inline namespace Dialogs {

template <class D>
D* DialogTemplates::Made(Platform::Ref<D>& slot, const std::string& resource) {
    if (_isShuttingDown)
        return nullptr;
    // The Ref is empty again if the dialog went down with a screen it was shown on.
    if (!slot) {
        Platform::GameObject* object = Platform::Templates::Instantiate(resource);
        if (object == nullptr)
            return nullptr;
        D* dialog = object->GetComponent<D>();
        // An object without the expected component is destroyed, since no slot would hold it and
        // the next request would build another.
        if (dialog == nullptr) {
            Platform::Log::Error("the \"" + resource + "\" resource has no " + resource);
            Platform::GameObject::Destroy(object);
            return nullptr;
        }
        object->SetSurvivesScreenChange(true);
        slot = dialog;
    }
    return slot.Get();
}

UI::AlertDialog* DialogTemplates::AlertDialog() {
    DialogTemplates* self = Instance();
    return self != nullptr ? self->Made(self->_alertDialog, "AlertDialog") : nullptr;
}

UI::ConfirmDialog* DialogTemplates::ConfirmDialog() {
    DialogTemplates* self = Instance();
    return self != nullptr ? self->Made(self->_confirmDialog, "ConfirmDialog") : nullptr;
}

UI::LoadingPanel* DialogTemplates::LoadingPanel() {
    DialogTemplates* self = Instance();
    return self != nullptr ? self->Made(self->_loadingPanel, "LoadingPanel") : nullptr;
}

void DialogTemplates::OnDestroyed() {
    // Set before the base class takes its turn, so a request that arrives during destruction
    // builds nothing.
    _isShuttingDown = true;
    Utils::SingletonComponent<DialogTemplates>::OnDestroyed();
}

}  // namespace Dialogs
}  // namespace UI
