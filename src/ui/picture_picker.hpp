#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/sprite.hpp"

namespace Platform {
class GameObject;
class Toggle;
class ToggleGroup;
}  // namespace Platform

namespace UI {

// What a picker remembers between openings, once per client and picker type: the chosen picture
// and the event that announces a new choice. Subscribing and unsubscribing are safe at any
// time, also from inside a handler.
struct PickerChoice {
    Platform::SpriteRef selected;
    Platform::Event<Platform::SpriteRef> onSelected;
};

// A dialog with one toggle per picture, in a one-of-many group. Choosing a picture closes the
// dialog, makes it the selected one and raises the choice event once. Opening it shows the
// selected picture's toggle on and every other off. The avatar and country dialogs are two.
class PicturePicker : public Platform::Component {
  public:
    // The child of a picture toggle that shows its picture (the toggle's own image if absent).
    static constexpr const char* PictureImageName = "Picture";
    // The child of a picture toggle whose text, when it has one, shows the picture's name.
    static constexpr const char* PictureNameText = "PictureName";

    // Scene references. ToggleTemplate's object is made from a template, so that it can be
    // copied; it stays inactive. Each copy is named after its picture.
    Platform::Toggle* ToggleTemplate = nullptr;
    Platform::ToggleGroup* ToggleGroup = nullptr;
    Platform::GameObject* TogglesParent = nullptr;

    // Opens the dialog on top of the screen (through its Modal when it has one).
    void Show();
    void Hide();
    bool IsShown() const;

    void OnToggleSelected(Platform::Toggle* toggle);

    // Every picture toggle, in picture order, shown or not.
    std::vector<Platform::Toggle*> Toggles() const;
    // The names of the toggles now shown, in picture order.
    std::vector<std::string> ShownNames() const;
    Platform::Toggle* ToggleOf(std::string_view pictureName) const;
    Platform::SpriteRef PictureOf(const Platform::Toggle* toggle) const;

  protected:
    struct Entry {
        Platform::Ref<Platform::Toggle> toggle;
        Platform::SpriteRef picture;
    };

    void OnCreate() override;
    void OnActivate() override;

    // The pictures in display order, and this picker type's remembered choice.
    virtual std::vector<Platform::SpriteRef> Pictures() const = 0;
    virtual PickerChoice& Choice() const = 0;
    // Runs once the toggles exist.
    virtual void OnTogglesBuilt() {}

    // Makes a grid container as tall as its shown toggles, so that a scroll view can reach all.
    void FitTogglesParent() const;

    const std::vector<Entry>& Entries() const { return _toggles; }

  private:
    void BuildToggles();
    void ShowSelected();

    std::vector<Entry> _toggles;
};

}  // namespace UI
