/*
 * Holds an editable string and shows it through a label and a placeholder graphic. Changes of the
 * text pass through Assign, which cuts to the limit, stores, refreshes the visuals and then may
 * raise the change event. Focus and Unfocus only move the event system's selection; OnSelect and
 * OnDeselect set _focused, and that flag decides whether typed text and keys are taken.
 */
#include "engine/ui/input_field.hpp"

#include "engine/input/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/utf8.hpp"

namespace Platform {

void InputField::SetText(const std::string& text) {
    Assign(text, true);
}
void InputField::SetTextWithoutNotify(const std::string& text) {
    Assign(text, false);
}

void InputField::Assign(std::string text, bool notify) {
    if (_characterLimit > 0 && Utf8::Length(text) > static_cast<size_t>(_characterLimit)) {
        text = Utf8::Truncate(text, _characterLimit);
    }
    // Compared after the cut, so typing or setting something that leaves the same text neither
    // refreshes nor notifies.
    if (text == _text)
        return;
    _text = std::move(text);
    Refresh();
    if (notify)
        _onValueChanged.Emit(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Runs the current text through the new limit: "hello" with a limit of 3 becomes "hel" and
    // notifies.
    Assign(_text, true);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = _textComponent.Get())
        t->SetText(_text);
    if (Graphic* p = _placeholder.Get())
        p->SetEnabled(_text.empty());
}

void InputField::Focus() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    EventSystem::Of(GetEngine()).SetSelected(&Owner());
}

void InputField::Unfocus() {
    EventSystem& events = EventSystem::Of(GetEngine());
    if (events.Selected() == &Owner())
        events.SetSelected(nullptr);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    Focus();
}

void InputField::OnSelect() {
    _focused = IsInteractable();
}

void InputField::OnDeselect() {
    if (!_focused)
        return;
    _focused = false;
    _onEndEdit.Emit(_text);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!_focused)
        return;
    std::string add = Utf8::Clean(utf8);
    if (_characterLimit > 0) {
        size_t have = Utf8::Length(_text);
        // Compared before subtracting because the sizes are unsigned: limit 5 with 3 characters
        // leaves room for 2, while 6 characters would wrap round instead of giving 0.
        size_t room = have >= static_cast<size_t>(_characterLimit) ? 0 : _characterLimit - have;
        add = Utf8::Truncate(add, room);
    }
    if (add.empty())
        return;
    Assign(_text + add, true);
}

void InputField::OnKeyInput(Key key) {
    if (!_focused)
        return;
    switch (key) {
        case Key::Backspace: {
            if (_text.empty())
                return;
            std::string shorter = _text;
            // Shortens a copy, since Assign must still find the old value in _text to see a
            // change.
            Utf8::PopBack(shorter);
            Assign(shorter, true);
            break;
        }
        case Key::Enter:
        case Key::Escape:
            Unfocus();
            break;
        default:
            break;
    }
}

void InputField::OnActivate() {
    Selectable::OnActivate();
    Refresh();
}

void InputField::OnDeactivate() {
    Selectable::OnDeactivate();
    if (!_focused)
        return;
    // An inactive object gets no deselect event, so end the editing here.
    _focused = false;
    // With _focused already cleared, a deselect caused by this call returns early in OnDeselect,
    // so the end of editing is raised once, below.
    Unfocus();
    _onEndEdit.Emit(_text);
}

}  // namespace Platform
