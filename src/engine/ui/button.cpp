/*
 * Taps and presses made by code share one path, which drops them while the button is inactive or
 * not interactable.
 */
#include "engine/ui/button.hpp"

namespace Platform {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    _onClick.Emit();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Platform
