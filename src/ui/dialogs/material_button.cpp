#include "ui/dialogs/material_button.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace UI {
inline namespace Dialogs {

void MaterialButton::DoStateTransition(State state) {
    Platform::Text* text = ButtonText.Get();
    Platform::Graphic* target = state == State::Disabled
                                    ? static_cast<Platform::Graphic*>(text)
                                    : static_cast<Platform::Graphic*>(ButtonImage.Get());
    // Changing the target runs the transition again; that nested run finds the target set.
    if (target != nullptr && TargetGraphic() != target) {
        SetTargetGraphic(target);
        return;
    }
    if (state == State::Disabled) {
        if (text != nullptr)
            text->SetColor(TextDisabledColor);
        return;
    }
    if (text != nullptr)
        text->SetColor(TextNormalColor);
    Platform::Button::DoStateTransition(state);
}

}  // namespace Dialogs
}  // namespace UI
