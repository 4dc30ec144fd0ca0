#pragma once

#include <vector>

#include "engine/event.hpp"
#include "engine/ui/sprite.hpp"
#include "ui/picture_picker.hpp"
#include "utils/singleton_base.hpp"

namespace UI {

// The avatar picker: one toggle per picture of Sprites::Avatars, in that order.
//
//   UI::AvatarDialog::SetSelected(storedAvatar);
//   UI::AvatarDialog::OnSelected().Subscribe([](Platform::SpriteRef avatar) { ... });
//   UI::AvatarDialog::Instance()->Show();
class AvatarDialog : public Utils::SingletonBase<AvatarDialog, PicturePicker> {
  public:
    // The chosen avatar of this client (nothing until set or chosen).
    static Platform::SpriteRef Selected();
    static void SetSelected(Platform::SpriteRef avatar);
    // Raised once per choice, with the chosen picture.
    static Platform::Event<Platform::SpriteRef>& OnSelected();

  protected:
    std::vector<Platform::SpriteRef> Pictures() const override;
    PickerChoice& Choice() const override;

  private:
    struct Statics : PickerChoice {};
};

}  // namespace UI
