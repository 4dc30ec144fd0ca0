#pragma once

#include <string>

#include "engine/object.hpp"
#include "utils/singleton_component.hpp"

namespace UI {
inline namespace Dialogs {

class AlertDialog;
class ConfirmDialog;
class LoadingPanel;

// The single alert, confirmation and loading panel of the client, each made on first use from
// the resource of its name and kept for the rest of the run. Once quitting has begun they give
// null, and callers must allow for it.
class DialogTemplates : public Utils::SingletonComponent<DialogTemplates> {
  public:
    static UI::AlertDialog* AlertDialog();
    static UI::ConfirmDialog* ConfirmDialog();
    static UI::LoadingPanel* LoadingPanel();

    // Called when the application starts to quit.
    void BeginShutdown() { _isShuttingDown = true; }
    bool IsShuttingDown() const { return _isShuttingDown; }

  protected:
    void OnDestroyed() override;

  private:
    template <class D>
    D* Made(Platform::Ref<D>& slot, const std::string& resource);

    Platform::Ref<UI::AlertDialog> _alertDialog;
    Platform::Ref<UI::ConfirmDialog> _confirmDialog;
    Platform::Ref<UI::LoadingPanel> _loadingPanel;
    bool _isShuttingDown = false;
};

}  // namespace Dialogs
}  // namespace UI
