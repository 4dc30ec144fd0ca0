#pragma once

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace UI {
inline namespace Dialogs {

// A flat button: disabled, only its text changes (to TextDisabledColor); in the other states
// the text keeps TextNormalColor and the image takes the usual tint.
class MaterialButton : public Platform::Button {
  public:
    Platform::Ref<Platform::Image> ButtonImage;
    Platform::Ref<Platform::Text> ButtonText;
    Platform::Color TextDisabledColor{0.62f, 0.62f, 0.62f, 1};
    Platform::Color TextNormalColor{1, 1, 1, 1};

  protected:
    void DoStateTransition(State state) override;
};

}  // namespace Dialogs
}  // namespace UI
