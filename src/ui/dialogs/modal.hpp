#pragma once

#include "engine/component.hpp"

namespace UI {
inline namespace Dialogs {

// A panel that shows itself on top of the screen: Show moves it under the top-level canvas,
// just below the panels already open, and activates it.
class Modal : public Platform::Component {
  public:
    virtual void Show();
    virtual void Hide();
    bool IsShown() const;
};

}  // namespace Dialogs
}  // namespace UI
