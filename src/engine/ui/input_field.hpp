#pragma once

#include <string>

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/selectable.hpp"

namespace Platform {

class Graphic;
class Text;

// A one-line text field. A tap gives it the focus (it becomes the event system's selection);
// while focused it takes text input and Backspace; Enter, Escape or a tap elsewhere end the
// editing. The character limit counts characters (code points), not bytes; 0 means none.
class InputField : public Selectable, public SelectHandler, public TextInputHandler {
  public:
    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit); raises OnValueChanged if it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    // The label that shows the text, and the graphic shown while the text is empty.
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    // Gives the field the focus, as a tap would; Unfocus ends editing.
    void Focus();
    void Unfocus();

    Event<std::string>& OnValueChanged() { return _onValueChanged; }
    Event<std::string>& OnEndEdit() { return _onEndEdit; }

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyInput(Key key) override;

  protected:
    void OnActivate() override;
    void OnDeactivate() override;

  private:
    void Assign(std::string text, bool notify);
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    bool _focused = false;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Event<std::string> _onValueChanged;
    Event<std::string> _onEndEdit;
};

}  // namespace Platform
