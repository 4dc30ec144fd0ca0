/*
 * Applies the shared state colours at creation and, after the base class has handled a state
 * change, fades the caption to 0.45 opacity when disabled.
 */
#include "ui/styled_button.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "ui/style.hpp"

namespace UI {

void StyledButton::OnCreate() {
    Platform::Button::OnCreate();
    SetColors(Style::ControlStates());
}

void StyledButton::DoStateTransition(State state) {
    Platform::Button::DoStateTransition(state);
    // Looked up at a transition while still empty, so a caption added after creation is found.
    if (!Label)
        Label = Owner().GetComponentInChildren<Platform::Text>(true);
    if (Platform::Text* label = Label.Get())
        label->SetTint(state == State::Disabled ? Platform::Color{1, 1, 1, 0.45f}
                                                : Platform::Color{1, 1, 1, 1});
}

}  // namespace UI
