#pragma once

#include <functional>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "ui/dialogs/modal.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace UI {
inline namespace Dialogs {

// A short notice made from the "Popup" resource. Popups shown while others are on screen stack
// downward; each destroys itself after its visible time.
class Popup : public Modal {
  public:
    static constexpr unsigned DefaultVisibleTime = 3;  // seconds
    // Space between stacked popups, in canvas units.
    static constexpr float Gap = 10;

    Platform::Ref<Platform::Text> Label;
    Platform::Ref<Platform::Button> Button;
    Platform::Ref<Platform::Text> ButtonText;

    // A new popup below those on screen; null when the resource cannot be made.
    static Popup* ShowNew(const std::string& text, unsigned visibleTime = DefaultVisibleTime,
                          std::function<void()> callback = {});

    using Modal::Show;
    // Shows the text; after visibleTime seconds runs the callback and destroys the popup.
    void Show(const std::string& text, unsigned visibleTime, std::function<void()> callback);

  private:
    static Platform::Vec2 FreePlace(const Popup& fresh);
    Platform::Routine Expire(unsigned visibleTime, std::function<void()> callback);

    Platform::RoutineHandle _expiry;
};

}  // namespace Dialogs
}  // namespace UI
