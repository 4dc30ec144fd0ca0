#pragma once

// The icon buttons of the lobby's and the room's bars: a picture of the colour emoji font over
// its translated name, on a rounded button. Header only, like the scenes that use it.

#include <memory>
#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/translatable_text.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

class IconButton {
  public:
    // A button named `name` showing the picture `picture` over the label `caption`
    // ("<Key>Label", which translates itself).
    static Platform::Button* Make(Platform::GameObject* parent, const std::string& name,
                                  Platform::Vec2 at, Platform::Vec2 size,
                                  const std::string& picture, const std::string& caption) {
        Face face = MakeFace(parent, name, at, size, caption);
        face.icon->SetSprite(std::make_shared<Platform::Sprite>(Platform::Sprite{picture, {}, {}}));
        auto* button = face.object->AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(face.background);
        return button;
    }

    // The sound switch: the speaker picture ("SoundImage", which the owner sets) shows the
    // choice, "Sound" under it.
    static std::pair<Platform::Toggle*, Platform::Image*> Sound(Platform::GameObject* parent,
                                                                Platform::Vec2 at,
                                                                Platform::Vec2 size, bool on) {
        Face face = MakeFace(parent, "SoundToggle", at, size, "SoundLabel");
        face.icon->Owner().SetName("SoundImage");
        auto* toggle = face.object->AddComponent<Platform::Toggle>();
        toggle->SetColors(UI::Style::ControlStates());
        toggle->SetTargetGraphic(face.background);
        toggle->SetIsOnWithoutNotify(on);
        return {toggle, face.icon};
    }

  private:
    struct Face {
        Platform::GameObject* object;
        Platform::Image* background;
        Platform::Image* icon;
    };

    static Face MakeFace(Platform::GameObject* parent, const std::string& name, Platform::Vec2 at,
                         Platform::Vec2 size, const std::string& caption) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta(size);
        auto* background = object->AddComponent<Platform::Image>();
        UI::Style::Round(*background, UI::Style::Panel);
        // The picture in the upper half, the name in two lines at most below it.
        const float side = size.y * 0.46f;
        auto* iconObject = Platform::GameObject::Create(name + "Icon", object);
        iconObject->Transform().SetAnchoredPosition({0, size.y / 2 - 6 - side / 2});
        iconObject->Transform().SetSizeDelta({side, side});
        auto* icon = iconObject->AddComponent<Platform::Image>();
        icon->SetRaycastTarget(false);
        icon->SetPreserveAspect(true);
        const float captionHeight = size.y - side - 10;
        auto* captionObject = Platform::GameObject::Create(caption, object);
        captionObject->Transform().SetAnchoredPosition({0, -size.y / 2 + 2 + captionHeight / 2});
        captionObject->Transform().SetSizeDelta({size.x - 8, captionHeight});
        auto* label = captionObject->AddComponent<Platform::Text>();
        label->SetFontSize(UI::Style::Caption);
        label->SetColor(UI::Style::LightText);
        label->SetRaycastTarget(false);
        captionObject->AddComponent<Localization::TranslatableText>();
        return {object, background, icon};
    }
};

}  // namespace App
