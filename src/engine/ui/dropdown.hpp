#pragma once

#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/selectable.hpp"

namespace Platform {

class GameObject;
class Text;

// A button that opens a list of text options; choosing one sets Value. While open, the list
// (object "Dropdown List", one "Item <i>" child per option) sits on top of the root canvas above
// a full-screen "Blocker" that closes it when tapped.
class Dropdown : public Selectable, public PointerClickHandler {
  public:
    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);

    int Value() const { return _value; }
    // Clamped to the options; raises OnValueChanged if it changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Event<int>& OnValueChanged() { return _onValueChanged; }

    // The label showing the chosen option.
    Text* CaptionText() const { return _caption.Get(); }
    void SetCaptionText(Text* caption);

    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float height) { _itemHeight = height; }

    bool IsExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();
    GameObject* List() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnDeactivate() override;

  private:
    void Assign(int value, bool notify);
    void RefreshCaption();

    std::vector<std::string> _options;
    int _value = 0;
    float _itemHeight = 40;
    Event<int> _onValueChanged;
    Ref<Text> _caption;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace Platform
